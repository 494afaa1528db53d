// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class CanFrame;
class QPushButton;
struct ParameterSet;

/// One row of the accessory page's frame list: a delete button and the frame editor.
class CanProtocolItem : public QWidget
{
    Q_OBJECT
public:
    /// data must outlive the row.
    CanProtocolItem(ParameterSet &data, int index, QWidget *parent = nullptr);

    CanFrame *frame() const { return m_frame; }
    QPushButton *deleteButton() const { return m_delete; }

signals:
    /// The row's record is gone and the records after it are renumbered; the
    /// page drops the row from its list and renumbers the rows after it. The
    /// row deletes itself later.
    void signal_deleted(CanProtocolItem *item);

public slots:
    void on_delButton_clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutChildren();

    ParameterSet &m_data;
    QPushButton *m_delete = nullptr;
    CanFrame *m_frame = nullptr;
    bool m_deleted = false;
};
