// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>
#include <QWidget>

class DataWidget;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
struct ParameterSet;

/// The editor of one CAN frame: identifiers, identifier and message type,
/// data length, and the button that opens the frame's data-parse window. It
/// edits record [index] of the set's canFrames.
class CanFrame : public QWidget
{
    Q_OBJECT
public:
    /// data must outlive the editor.
    CanFrame(ParameterSet &data, int index, QWidget *parent = nullptr);
    ~CanFrame() override;

    int index() const { return m_index; }
    /// The frame's new position after a deletion; an open data-parse window follows.
    void setIndex(int index);
    /// Shows the record's identifiers, types and data length.
    void showRecord();
    void setDataLength(int length);

    QLineEdit *standardIdEdit() const { return m_std; }
    QLineEdit *extendedIdEdit() const { return m_ext; }
    QComboBox *idTypeCombo() const { return m_idType; }
    QComboBox *messageTypeCombo() const { return m_messageType; }
    QLabel *dataLengthLabel() const { return m_length; }
    QPushButton *dataParseButton() const { return m_dataParse; }
    /// The open data-parse window, if any.
    DataWidget *dataWidget() const;

public slots:
    void on_editFinished_Std();
    void on_editFinished_Ext();
    void on_buttonClicked_dataPrase();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void nameControls();
    void layoutChildren();
    QString title() const;

    ParameterSet &m_data;
    int m_index = 0;
    QLineEdit *m_std = nullptr;
    QLineEdit *m_ext = nullptr;
    QLabel *m_length = nullptr;
    QComboBox *m_idType = nullptr;
    QComboBox *m_messageType = nullptr;
    QPushButton *m_dataParse = nullptr;
    QPointer<DataWidget> m_dataWidget;
};
