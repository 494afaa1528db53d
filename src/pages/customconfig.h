// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pages/scrollpage.h"

#include <QList>
#include <QVector>

class CanProtocolItem;
class MCheckBox;
class PhaseSwitch;
class QComboBox;
class QLineEdit;
class QPushButton;

/// The accessory output (Tern) module: output mode, CAN output with its frames,
/// and the layout of the serial stream, in three collapsible sections. The
/// values live in the accessory group of the parameter set.
class CustomConfig : public ScrollPage
{
    Q_OBJECT
public:
    /// Reads the module file's name lists for the set's model into data first.
    explicit CustomConfig(ParameterSet &data, QWidget *parent = nullptr);
    ~CustomConfig() override;

    void storeShown(ParameterSet &set) override;
    void showParameters() override;

    // Widgets, for the main window's look-ups, tests and help.
    MCheckBox *modeBox(int i) const { return m_modeBoxes[i]; }
    MCheckBox *canOutputBox() const { return m_canOutput; }
    MCheckBox *ttlOutputBox() const { return m_ttlOutput; }
    QComboBox *baudCombo() const { return m_baud; }
    QLineEdit *canFrequencyEdit() const { return m_canFre; }
    QPushButton *addFrameButton() const { return m_addFrame; }
    QPushButton *flushFrameButton() const { return m_flushFrame; }
    const QList<CanProtocolItem *> &frameRows() const { return m_rows; }
    QLineEdit *frameHeadEdit() const { return m_ttlHead; }
    QLineEdit *frameEndEdit() const { return m_ttlEnd; }
    QLineEdit *ttlFrequencyEdit() const { return m_ttlFre; }
    QComboBox *dataFormatCombo() const { return m_format; }
    QComboBox *checkModeCombo() const { return m_checkMode; }
    QLineEdit *minimumEdit() const { return m_ttlMin; }
    QLineEdit *maximumEdit() const { return m_ttlMax; }
    int slotCount() const { return m_slotPhase.size(); }
    PhaseSwitch *slotPhase(int i) const { return m_slotPhase.value(i); }
    QComboBox *slotChannel(int i) const { return m_slotChannel.value(i); }

public slots:
    void slot_information(CodeID code, QByteArray data) override;
    void on_dropDownButton_0_clicked();
    void on_dropDownButton_1_clicked();
    void on_dropDownButton_2_clicked();
    void slot_canModeCheckedChange(QString name);
    void on_addFrameButton_clicked();
    void on_canFre_editingFinished();
    void on_ttlFre_editingFinished();
    void on_editFinished_ttlFrameHead();
    void on_editFinished_ttlFrameEnd();
    void on_ttlMin_editingFinished();
    void on_ttlMax_editingFinished();
    void slot_dialog(bool state);

protected:
    int layoutContent(QPainter &painter) override;

private:
    void nameControls();
    void build();
    /// Boxes for mode 1, 2 or 3 (SBUS leaves both outputs off and disabled).
    void showMode(int mode);
    void showOutputs();
    void showCan();
    void showTtl();
    void showChannels();
    void showBaud();
    /// Rows follow the records: missing ones are added (showing their record),
    /// surplus ones deleted.
    void syncRows();
    void addRow();
    void onRowDeleted(CanProtocolItem *row);
    /// Takes what the widgets show (also text not yet confirmed) into the set.
    void storeWidgets();
    void place(QWidget *w, int x, int y, int width, int height);

    MCheckBox *m_modeBoxes[3] = {};
    MCheckBox *m_canOutput = nullptr;
    QComboBox *m_baud = nullptr;
    QLineEdit *m_canFre = nullptr;
    QPushButton *m_addFrame = nullptr;
    QPushButton *m_flushFrame = nullptr;
    QList<CanProtocolItem *> m_rows;
    MCheckBox *m_ttlOutput = nullptr;
    QLineEdit *m_ttlHead = nullptr;
    QLineEdit *m_ttlEnd = nullptr;
    QLineEdit *m_ttlFre = nullptr;
    QComboBox *m_format = nullptr;
    QComboBox *m_checkMode = nullptr;
    QLineEdit *m_ttlMin = nullptr;
    QLineEdit *m_ttlMax = nullptr;
    QVector<PhaseSwitch *> m_slotPhase;
    QVector<QComboBox *> m_slotChannel;
    QVector<QWidget *> m_sectionWidgets[3];
    bool m_dialogResult = false;
};
