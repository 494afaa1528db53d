// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pages/scrollpage.h"

#include <QPixmap>

class MSpinBox;
class QComboBox;

/// What the handset's buttons do, in three collapsible sections: five
/// combination keys, two super combination keys and the key properties.
/// Replies go straight into the widgets; the page write list and the file
/// section are built from the widgets, the full write list from the set.
class ButtonConfig : public ScrollPage
{
    Q_OBJECT
public:
    /// Works on data, which must outlive the page.
    explicit ButtonConfig(ParameterSet &data, QWidget *parent = nullptr);

    enum Section
    {
        ComboKeys = 0,
        SuperComboKeys = 1,
        KeyProperties = 2,
    };

    /// Shows the parameter set's values (after a parameter file was loaded).
    void showParameters() override;
    void storeShown(ParameterSet &set) override;

    /// Combination key k (0..4): its increase and decrease combos and step box.
    QComboBox *increaseCombo(int key) const { return m_increase[key]; }
    QComboBox *decreaseCombo(int key) const { return m_decrease[key]; }
    MSpinBox *stepBox(int key) const { return m_step[key]; }
    /// Super combination key k (0, 1), slot 0..5.
    QComboBox *slotCombo(int key, int slot) const { return m_slotCombo[key][slot]; }
    MSpinBox *outputBox(int key, int slot) const { return m_output[key][slot]; }
    /// Key property combo 0..23, in the order F1..F15, S1..S4, UP, DOWN, LEFT, RIGHT, OK.
    QComboBox *keyPropertyCombo(int index) const { return m_keyProperty[index]; }
    /// How many key property combos the model uses: 24 on the Maple, else 12.
    int usedKeyProperties() const;
    /// First key property combo that is locked on this model, or -1.
    int firstLockedKeyProperty() const;

public slots:
    void slot_information(CodeID code, QByteArray data) override;
    void on_dropDownButton_0_clicked();
    void on_dropDownButton_1_clicked();
    void on_dropDownButton_2_clicked();

protected:
    int layoutContent(QPainter &painter) override;

private:
    struct Values
    {
        int ckeyMap[5][3];
        int sckeyMap[2][12];
        int keyGear[24];
    };

    void showComboKeys(const int (&ckeyMap)[5][3]);
    void showSuperComboKeys(const int (&sckeyMap)[2][12]);
    /// The first count key property combos.
    void showKeyProperties(const int (&keyGear)[24], int count);
    Values widgetValues() const;
    QString keyName(int index) const;
    void nameControls();

    int layoutComboKeys(QPainter &p, int y, bool open);
    int layoutSuperComboKeys(QPainter &p, int y, bool open);
    int layoutKeyProperties(QPainter &p, int y, bool open);
    void place(QWidget *widget, const QRect &cell, bool visible);

    QComboBox *m_increase[5] = {};
    QComboBox *m_decrease[5] = {};
    MSpinBox *m_step[5] = {};
    QComboBox *m_slotCombo[2][6] = {};
    MSpinBox *m_output[2][6] = {};
    QComboBox *m_keyProperty[24] = {};
    QPixmap m_legend[3];
};
