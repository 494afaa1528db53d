// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class MCheckBox;
class MSpinBox;
class PhaseSwitch;
class QButtonGroup;
class QComboBox;
class QPushButton;
struct ParameterSet;

/// The data-parse window of one CAN frame: which of the eight data bytes are
/// sent, and for each whether it carries one channel value (linear) or eight
/// single-bit sources (nonlinear). It works on a copy and writes record
/// [frame index] of the set's canFrames only when the user saves and confirms.
class DataWidget : public QWidget
{
    Q_OBJECT
public:
    /// data must outlive the window.
    /// A window of its own when parent is null; lookOf, when given, lends it the
    /// style sheet and font of the window it is shown in.
    DataWidget(ParameterSet &data, int frameIndex, QWidget *parent = nullptr,
               const QWidget *lookOf = nullptr);
    ~DataWidget() override;

    int frameIndex() const { return m_frameIndex; }
    void setFrameIndex(int index) { m_frameIndex = index; }
    int dataLength() const { return m_dataLength; }
    quint8 configuredBytes() const { return m_configured; }
    quint8 nonlinearBytes() const { return m_nonlinear; }
    int contentHeight() const { return m_contentHeight; }
    int scrollOffset() const { return m_scrollOffset; }

    QPushButton *byteButton(int k) const;
    MCheckBox *linearBox(int k) const { return m_linearBox[k]; }
    MCheckBox *nonlinearBox(int k) const { return m_nonlinearBox[k]; }
    /// A linear byte's widgets (null unless byte k is linear).
    PhaseSwitch *bytePhase(int k) const { return m_byte[k].phase; }
    QComboBox *byteSource(int k) const { return m_byte[k].source; }
    MSpinBox *byteValue(int k) const { return m_byte[k].value; }
    /// A nonlinear byte's widgets for bit j (null unless byte k is nonlinear).
    PhaseSwitch *bitPhase(int k, int j) const { return m_bits[k][j].phase; }
    QComboBox *bitSource(int k, int j) const { return m_bits[k][j].source; }
    QPushButton *saveButton() const { return m_save; }
    QPushButton *returnButton() const { return m_return; }

    /// Point size for a window of this width.
    static int fontSizeFor(int width);

signals:
    /// The record took the window's values; the new data length.
    void signal_saved(int dataLength);

public slots:
    void on_buttonClicked(int id);
    void slot_checkedChange(QString name);
    void slot_checkNoChannel(int index);
    void on_buttonClicked_save();
    void on_buttonClicked_return();
    void slot_dialog(bool state);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    struct ByteWidgets
    {
        PhaseSwitch *phase = nullptr;
        QComboBox *source = nullptr;
        MSpinBox *value = nullptr;
    };
    struct BitWidgets
    {
        PhaseSwitch *phase = nullptr;
        QComboBox *source = nullptr;
    };

    void createLinear(int k);
    void createNonlinear(int k);
    void deleteLinear(int k);
    void deleteNonlinear(int k);
    void restyle(QPushButton *button);
    int layout(QPainter *painter);
    void clampOffset();

    ParameterSet &m_data;
    int m_frameIndex = 0;
    int m_dataLength = 0;
    quint8 m_configured = 0;
    quint8 m_nonlinear = 0;
    QButtonGroup *m_group = nullptr;
    MCheckBox *m_linearBox[8] = {};
    MCheckBox *m_nonlinearBox[8] = {};
    ByteWidgets m_byte[8];
    BitWidgets m_bits[8][8];
    QPushButton *m_save = nullptr;
    QPushButton *m_return = nullptr;
    int m_contentHeight = 0;
    int m_scrollOffset = 0;
    bool m_dragging = false;
    int m_lastY = 0;
    bool m_dialogResult = false;
};
