// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pages/scrollpage.h"

class MCheckBox;
class MSpinBox;
class PhaseSwitch;
class QComboBox;
class QPushButton;

/// The handset's radio module: its power and "ROM" option, the switch that
/// powers it physically, the factory resets of the ground and the air side
/// (after a confirmation), and the button that opens the module's own
/// parameter window.
class RFRadioConfig : public ScrollPage
{
    Q_OBJECT
public:
    /// The page works on data, which must outlive it.
    explicit RFRadioConfig(ParameterSet &data, QWidget *parent = nullptr);

    void storeShown(ParameterSet &set) override;
    void showParameters() override;

    PhaseSwitch *powerSwitch() const { return m_power; }
    MCheckBox *romBox() const { return m_rom; }
    QComboBox *switchCombo() const { return m_switch; }
    MSpinBox *numberBox() const { return m_number; }
    QPushButton *groundResetButton() const { return m_groundReset; }
    QPushButton *airResetButton() const { return m_airReset; }
    QPushButton *moduleParamButton() const { return m_paramSet; }

signals:
    void signal_resetModule_ground();
    void signal_resetModule_air();

public slots:
    void slot_information(CodeID code, QByteArray data) override;
    void slot_dialog(bool state);
    void on_button_moduleGroundReset_clicked();
    void on_button_moduleAriReset_clicked();
    void on_button_moduleParamSet_clicked();

protected:
    int layoutContent(QPainter &painter) override;

private:
    bool confirm(const QString &text);
    void showMessage(const QString &text);
    void setBusy(QPushButton *button, bool busy);
    QString styleSheetForDialogs() const;

    PhaseSwitch *m_power = nullptr;
    MCheckBox *m_rom = nullptr;
    QComboBox *m_switch = nullptr;
    MSpinBox *m_number = nullptr;
    QPushButton *m_groundReset = nullptr;
    QPushButton *m_airReset = nullptr;
    QPushButton *m_paramSet = nullptr;
    bool m_dialogResult = false;
    // A switch the name list does not hold goes back as it came.
    int m_unlistedSwitch = -1;
};
