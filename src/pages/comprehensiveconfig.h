// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pages/scrollpage.h"

#include <QStringList>

class MCheckBox;
class MSpinBox;
class PhaseSwitch;
class QComboBox;
class QPushButton;
class SbusChannel;

/// The handset's remaining settings in six collapsible sections: HID, throttle
/// hold, buzzer (alarms and battery), baud rate (and signal), SBUS output and
/// control switch, and the device versions.
class ComprehensiveConfig : public ScrollPage
{
    Q_OBJECT
public:
    enum Section
    {
        Hid = 0,
        Throttle,
        Buzzer,
        Baud,
        Output,
        About,
    };

    /// The page works on data, which must outlive it.
    explicit ComprehensiveConfig(ParameterSet &data, QWidget *parent = nullptr);

    void storeShown(ParameterSet &set) override;
    void showParameters() override;

    // Widgets, for tests and the help.
    QComboBox *hidCombo(int axis) const { return m_hidCombos[axis]; }
    QComboBox *hidModeCombo() const { return m_hidMode; }
    QComboBox *throttleCombo() const { return m_throttle; }
    MCheckBox *throttleGearBox(int gear) const { return m_throttleGears[gear]; }
    MSpinBox *holdValueBox() const { return m_holdValue; }
    MSpinBox *recoverySpeedBox() const { return m_recoverySpeed; }
    MSpinBox *holdSpeedBox() const { return m_holdSpeed; }
    SbusChannel *throttleBar() const { return m_throttleBar; }
    MSpinBox *idleAlarmBox() const { return m_idleAlarm; }
    MSpinBox *lowVoltageBox() const { return m_lowVoltage; }
    QComboBox *baudCombo() const { return m_baud; }
    QPushButton *searchButton() const { return m_search; }
    MCheckBox *outputBox(int output) const { return m_outputs[output]; }
    MSpinBox *priorityBox(int output) const { return m_priorities[output]; }
    /// version 0 is "V1.0", 1 is "V2.0".
    MCheckBox *versionBox(int output, int version) const { return m_versions[output][version]; }
    PhaseSwitch *externalInputSwitch() const { return m_externalInput; }
    QComboBox *controlCombo() const { return m_control; }
    MCheckBox *controlGearBox(int gear) const { return m_controlGears[gear]; }
    MCheckBox *controlFlagBox(int flag) const { return m_controlFlags[flag]; }

    QString batteryText() const { return m_batteryText; }
    QString signalText() const { return m_signalText; }
    QStringList bootTexts() const { return m_bootTexts; }
    QStringList appTexts() const { return m_appTexts; }
    /// Whether the external input row is part of the SBUS section (Hazel, Rowan).
    bool hasExternalInput() const;

public slots:
    void slot_information(CodeID code, QByteArray data) override;
    void slot_throttleCheckedChange(QString name);
    void slot_sbusControlCheckedChange(QString name);
    void slot_sbus1VersionCheckedChange(QString name);
    void slot_sbus2VersionCheckedChange(QString name);
    void slot_throttleHoldValueChanged();
    void on_dropDownButton_0_clicked();
    void on_dropDownButton_1_clicked();
    void on_dropDownButton_2_clicked();
    void on_dropDownButton_3_clicked();
    void on_dropDownButton_4_clicked();
    void on_dropDownButton_5_clicked();
    void on_throttle_currentIndexChanged(int index);
    void on_sbusControl_currentIndexChanged(int index);

protected:
    int layoutContent(QPainter &painter) override;

private:
    void build();
    void setThrottleEditable(bool on);
    void refreshControl(int gear);
    void versionClicked(int output, const QString &name);
    /// The control switch the combo stands for (255 at index 0; the stored one
    /// while the combo shows a switch its list does not name).
    int controlSwitch() const;
    /// The gear the first ticked of boxes 0 and 1 names, else 2.
    static int tickedGear(MCheckBox *const (&boxes)[3]);
    void showDeviceInfo(const QByteArray &data);
    void showText(QString &shown, const QString &text, const QRect &area);

    /// Lays out an open section below y; returns where it ends.
    // Draws a field label or readout and tells the page it is there.
    void label(QPainter &p, const QRect &r, const QString &text, int align = Qt::AlignLeft);
    int layoutSection(int section, QPainter &p, int y);
    int layoutHid(QPainter &p, int y);
    int layoutThrottle(QPainter &p, int y);
    int layoutBuzzer(QPainter &p, int y);
    int layoutBaud(QPainter &p, int y);
    int layoutOutput(QPainter &p, int y);
    int layoutAbout(QPainter &p, int y);
    void setSectionVisible(int section, bool visible);
    /// Names the controls for screen readers from the labels painted beside them.
    void nameControls();
    QList<QWidget *> sectionWidgets(int section) const;

    QComboBox *m_hidCombos[8] = {};
    QComboBox *m_hidMode = nullptr;
    QComboBox *m_throttle = nullptr;
    MCheckBox *m_throttleGears[3] = {};
    MSpinBox *m_holdValue = nullptr;
    MSpinBox *m_recoverySpeed = nullptr;
    MSpinBox *m_holdSpeed = nullptr;
    SbusChannel *m_throttleBar = nullptr;

    MSpinBox *m_idleAlarm = nullptr;
    MSpinBox *m_lowVoltage = nullptr;
    QComboBox *m_baud = nullptr;
    QPushButton *m_search = nullptr;

    MCheckBox *m_outputs[2] = {};
    MSpinBox *m_priorities[2] = {};
    MCheckBox *m_versions[2][2] = {};
    PhaseSwitch *m_externalInput = nullptr;
    QComboBox *m_control = nullptr;
    MCheckBox *m_controlGears[3] = {};
    MCheckBox *m_controlFlags[4] = {};

    QString m_batteryText;
    QString m_signalText;
    // Where the two texts were last painted (content coordinates; empty while
    // their sections are closed): a battery report repaints only these.
    QRect m_batteryTextArea;
    QRect m_signalTextArea;
    QStringList m_bootTexts;
    QStringList m_appTexts;
};
