// SPDX-License-Identifier: GPL-3.0-or-later
#include "buttonconfig.h"

#include "data/appfolder.h"
#include "data/buttoncodec.h"
#include "data/channelrange.h"
#include "data/parameterfile.h"
#include "data/parameterset.h"
#include "widgets/accessiblename.h"
#include "widgets/mcalculator.h" // mspinbox.h needs the complete type
#include "widgets/mspinbox.h"
#include "widgets/palette.h"

#include <QComboBox>
#include <QEvent>
#include <QListView>
#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <cstring>

namespace {
// Lets the user edit combination keys, super combination keys and key properties in three folding
// sections. The widgets hold the working values: showParameters fills them from the parameter set,
// slot_information from handset replies, and storeShown copies them into a set through
// widgetValues. A number a combo cannot show is kept as a property on the combo, so it survives
// that round trip. layoutContent runs through the sections from top to bottom, placing the widgets
// and painting the tables around them, with each section handing the next its starting height.
constexpr int RowHeight = 40;
constexpr int TableX = 30;
constexpr int Gap = 10;

// A combo that shows no entry remembers the value it was given, so that a
// button or property the list does not name goes back to the handset as it came.
const char *const keptValue = "keptValue";

// Shows value as the entry of that index. Outside 0 to count - 1 the combo goes blank and the
// number is stored on it for indexValue to return.
void selectIndex(QComboBox *combo, int value)
{
    if (value >= 0 && value < combo->count()) {
        combo->setCurrentIndex(value);
        // An invalid QVariant removes the property, so a number kept earlier cannot come back once
        // the combo is blank again.
        combo->setProperty(keptValue, QVariant());
    } else {
        combo->setCurrentIndex(-1);
        combo->setProperty(keptValue, value);
    }
}

// 255 is no button: the last entry of the list.
void selectButton(QComboBox *combo, int value)
{
    // An empty list has no last entry to select; the number is then kept like any other that is
    // not listed.
    if (value == ButtonCodec::NoButton && combo->count() > 0) {
        combo->setCurrentIndex(combo->count() - 1);
        combo->setProperty(keptValue, QVariant());
    } else {
        selectIndex(combo, value);
    }
}

int indexValue(const QComboBox *combo, int fallback)
{
    // A visible entry wins over a kept number, so a choice made by the user replaces the unlisted
    // value. The fallback is for a blank combo that was never given one.
    if (combo->currentIndex() >= 0) return combo->currentIndex();
    const QVariant kept = combo->property(keptValue);
    return kept.isValid() ? kept.toInt() : fallback;
}

int buttonValue(const QComboBox *combo)
{
    // Recognised by its text, not its position. This is the way back from selectButton, which
    // picks the last entry for 255, so the names must end with "NONE" for the two to agree.
    if (combo->currentText() == QLatin1String("NONE")) return ButtonCodec::NoButton;
    return indexValue(combo, ButtonCodec::NoButton);
}

QComboBox *comboBox(QWidget *parent)
{
    auto *combo = new QComboBox(parent);
    combo->setView(new QListView(combo));
    // Stays hidden until the layout gives it a cell through place.
    combo->hide();
    return combo;
}

MSpinBox *spinBox(QWidget *parent, double min, double max)
{
    auto *box = new MSpinBox(parent);
    box->setMinValue(min);
    box->setMaxValue(max);
    box->setDecimal(0);
    box->setCurrentValue(0);
    box->setMouseTracking(true);
    box->hide();
    return box;
}

// The handset takes whole numbers.
int whole(double v)
{
    // Cuts the fraction off toward zero and does not round: 3.9 becomes 3 and -3.9 becomes -3.
    return int(v);
}

// A table of rows 40 px high: rounded grey frame, 1 px grid.
void drawTable(QPainter &p, int x, int y, const QVector<int> &columns, int rows)
{
    int width = 0;
    for (int c : columns)
        width += c;
    const int height = rows * RowHeight;
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Palette::Outline, 1));
    int cx = x;
    // Stops before the last column, whose right edge belongs to the frame. The frame is drawn
    // last, over the ends of the grid lines.
    for (int i = 0; i + 1 < columns.size(); ++i) {
        cx += columns[i];
        p.drawLine(cx, y, cx, y + height);
    }
    for (int r = 1; r < rows; ++r)
        p.drawLine(x, y + r * RowHeight, x + width, y + r * RowHeight);
    p.setPen(QPen(Palette::Outline, 2));
    p.drawRoundedRect(QRect(x, y, width, height), 5, 5);
}

// The rectangle of one cell, for widgets and text alike, so both stay aligned with drawTable given
// the same x, y and columns. With x = 30 and columns of 140, column 2 in row 3 starts at 310 and
// 120 below y. column must be a valid index.
QRect cellOf(int x, int y, const QVector<int> &columns, int column, int row)
{
    for (int i = 0; i < column; ++i)
        x += columns[i];
    return QRect(x, y + row * RowHeight, columns[column], RowHeight);
}

void drawCellText(QPainter &p, const QRect &cell, const QString &text)
{
    // The pen stays white afterwards; drawTable sets its own pens before it draws.
    p.setPen(Qt::white);
    // Longer translations wrap inside their cell instead of running into the next.
    p.drawText(cell.adjusted(2, 0, -2, 0), Qt::AlignCenter | Qt::TextWordWrap, text);
}
} // namespace

ButtonConfig::ButtonConfig(ParameterSet &data, QWidget *parent)
    : ScrollPage(data, PageId::Button, parent)
{
    connect(addSection(QStringLiteral("ckeySetting"), tr("  组合键设置")), &QPushButton::clicked,
            this, &ButtonConfig::on_dropDownButton_0_clicked);
    connect(addSection(QStringLiteral("sckeySetting"), tr("  超级组合键设置")),
            &QPushButton::clicked, this, &ButtonConfig::on_dropDownButton_1_clicked);
    connect(addSection(QStringLiteral("keyProperty"), tr("  按键属性设置")), &QPushButton::clicked,
            this, &ButtonConfig::on_dropDownButton_2_clicked);

    for (int k = 0; k < 5; ++k) {
        m_increase[k] = comboBox(this);
        m_decrease[k] = comboBox(this);
        m_step[k] = spinBox(this, 0, 100);
    }
    for (int k = 0; k < 2; ++k)
        for (int s = 0; s < 6; ++s) {
            m_slotCombo[k][s] = comboBox(this);
            m_output[k][s] = spinBox(this, ChannelRange::Min, ChannelRange::Max);
        }
    // A reference to the pointer, so that the new combo ends up in the member array.
    for (QComboBox *&combo : m_keyProperty) {
        combo = comboBox(this);
        // The entry's index is the value stored in keyGear, 0 to 2, so the order of these names
        // must not change.
        combo->addItems({tr("单态"), tr("双态"), tr("三态")});
    }

    const char *const legend[3] = {"/image/Single_gray.png", "/image/Double_gray.png",
                                   "/image/Three_gray.png"};
    // A picture that cannot be loaded leaves a null pixmap, which layoutKeyProperties leaves out
    // when painting.
    for (int i = 0; i < 3; ++i)
        m_legend[i].load(AppFolder::file(QLatin1String(legend[i])));

    // Initialisation: every button list holds the model's names.
    for (int k = 0; k < 5; ++k)
        for (QComboBox *combo : {m_increase[k], m_decrease[k]}) {
            combo->clear();
            combo->addItems(m_data.keyMapNames);
        }
    for (auto &key : m_slotCombo)
        for (QComboBox *combo : key) {
            combo->clear();
            combo->addItems(m_data.keyMapNames);
        }
    // Has to come after the lists are filled: in an empty combo no value can be selected, and all
    // of them would end up as kept numbers behind blank boxes.
    showParameters();
    nameControls();
}

void ButtonConfig::nameControls()
{
    // From the table's row and column labels.
    using AccessibleName::set;
    for (int k = 0; k < 5; ++k) {
        const QString key = tr("CKey%1: ").arg(k + 1);
        set(m_increase[k], {key, tr("增加")});
        set(m_decrease[k], {key, tr("减少")});
        set(m_step[k], {key, tr("单步增量")});
    }
    for (int k = 0; k < 2; ++k)
        for (int s = 0; s < 6; ++s) {
            const QString key = QStringLiteral("SCKey%1").arg(k + 1);
            const QString button = tr("Button_%1").arg(s + 1);
            set(m_slotCombo[k][s], {key, button});
            set(m_output[k][s], {key, button, tr("输出值")});
        }
    // All 24 get a name whatever the model, as keyName does not depend on it and unused combos are
    // merely hidden.
    for (int i = 0; i < 24; ++i)
        set(m_keyProperty[i], {keyName(i)});
}

int ButtonConfig::usedKeyProperties() const
{
    // Keys from this index on are hidden by layoutKeyProperties but keep their values.
    return m_data.modelIndex == ButtonCodec::MapleModel ? 24 : 12;
}

// The first key property the user cannot change, or -1 when none is locked. With 8, F1 to F8 can
// be edited while F9 to F12 are shown disabled.
int ButtonConfig::firstLockedKeyProperty() const
{
    switch (m_data.modelIndex) {
    case 0: // Alder
    case 2: // Cedar
        return 8;
    case 1: // Birch
    case 6: // Larch
        return 10;
    default:
        return -1;
    }
}

// Indices 0 to 14 are F1 to F15, 15 to 18 are S1 to S4, and 19 to 23 the hat: 18 gives S4 and 19
// gives UP. The hat table has no entry beyond 23.
QString ButtonConfig::keyName(int index) const
{
    static const char *const hat[5] = {"UP", "DOWN", "LEFT", "RIGHT", "OK"};
    if (index < 15) return QStringLiteral("F%1").arg(index + 1);
    if (index < 19) return QStringLiteral("S%1").arg(index - 14);
    return QLatin1String(hat[index - 19]);
}

// --- Values ---------------------------------------------------------------------

void ButtonConfig::showComboKeys(const int (&ckeyMap)[5][3])
{
    for (int k = 0; k < 5; ++k) {
        selectButton(m_increase[k], ckeyMap[k][0]);
        selectButton(m_decrease[k], ckeyMap[k][1]);
        m_step[k]->setCurrentValue(ckeyMap[k][2]);
    }
    update();
}

void ButtonConfig::showSuperComboKeys(const int (&sckeyMap)[2][12])
{
    // Each row holds six buttons followed by their six outputs: Button_3 has its button at index 2
    // and its output at 8.
    for (int k = 0; k < 2; ++k)
        for (int s = 0; s < 6; ++s) {
            selectButton(m_slotCombo[k][s], sckeyMap[k][s]);
            m_output[k][s]->setCurrentValue(sckeyMap[k][6 + s]);
        }
    update();
}

void ButtonConfig::showKeyProperties(const int (&keyGear)[24], int count)
{
    // Combos from count on keep what they showed, so a count of 0 changes nothing.
    for (int i = 0; i < count; ++i)
        selectIndex(m_keyProperty[i], keyGear[i]);
    update();
}

void ButtonConfig::showParameters()
{
    showComboKeys(m_data.ckeyMap);
    showSuperComboKeys(m_data.sckeyMap);
    showKeyProperties(m_data.keyGear, ButtonCodec::KeyPropertyCount);
}

// Reads the widgets back in the layout the show methods take, hidden and disabled ones included.
// Blank combos give their kept number; without one, a button counts as NoButton and a key property
// as 0.
ButtonConfig::Values ButtonConfig::widgetValues() const
{
    Values v{};
    for (int k = 0; k < 5; ++k) {
        v.ckeyMap[k][0] = buttonValue(m_increase[k]);
        v.ckeyMap[k][1] = buttonValue(m_decrease[k]);
        v.ckeyMap[k][2] = whole(m_step[k]->currentValue());
    }
    for (int k = 0; k < 2; ++k)
        for (int s = 0; s < 6; ++s) {
            v.sckeyMap[k][s] = buttonValue(m_slotCombo[k][s]);
            v.sckeyMap[k][6 + s] = whole(m_output[k][s]->currentValue());
        }
    for (int i = 0; i < ButtonCodec::KeyPropertyCount; ++i)
        v.keyGear[i] = indexValue(m_keyProperty[i], 0);
    return v;
}

void ButtonConfig::slot_information(CodeID code, QByteArray data)
{
    // Replies go to the widgets only; the set keeps what the model file, the
    // last parameter file or the last write gave it.
    switch (code) {
    case CodeID::ComboKeys: {
        int keys[5][3];
        // A reply that does not decode leaves the widgets as they were.
        if (ButtonCodec::decodeComboKeys(data, keys)) showComboKeys(keys);
        break;
    }
    case CodeID::SuperComboKeys: {
        int keys[2][12];
        if (ButtonCodec::decodeSuperComboKeys(data, keys)) showSuperComboKeys(keys);
        break;
    }
    case CodeID::KeyProperties: {
        int gear[24] = {};
        // The decoder is told the model and returns how many entries to show; the zeros behind
        // them never reach a combo.
        const int count = ButtonCodec::decodeKeyProperties(data, m_data.modelIndex, gear);
        showKeyProperties(gear, count);
        break;
    }
    default:
        break;
    }
}

void ButtonConfig::storeShown(ParameterSet &set)
{
    const Values v = widgetValues();
    // Raw copies sized by the source, so the arrays in Values must keep the same type and
    // dimensions as those in ParameterSet.
    std::memcpy(set.ckeyMap, v.ckeyMap, sizeof v.ckeyMap);
    std::memcpy(set.sckeyMap, v.sckeyMap, sizeof v.sckeyMap);
    std::memcpy(set.keyGear, v.keyGear, sizeof v.keyGear);
}

// --- Sections -------------------------------------------------------------------

void ButtonConfig::on_dropDownButton_0_clicked()
{
    toggleSection(ComboKeys);
}

void ButtonConfig::on_dropDownButton_1_clicked()
{
    toggleSection(SuperComboKeys);
}

void ButtonConfig::on_dropDownButton_2_clicked()
{
    toggleSection(KeyProperties);
}

// --- Layout and painting --------------------------------------------------------

void ButtonConfig::place(QWidget *widget, const QRect &cell, bool visible)
{
    // A hidden widget gets no new geometry; it is worked out afresh when the section is open. The
    // margins below turn a cell of 140 by 40 into a widget of 100 by 30.
    if (!visible) {
        widget->hide();
        return;
    }
    // Cells are in content coordinates; widgets move with the scroll offset.
    widget->setGeometry(cell.adjusted(20, 5, -20, -5).translated(0, -scrollOffset()));
    widget->show();
}

// y is the running top edge, passed from section to section. The result is the y below the last
// one, which depends on which sections are open.
int ButtonConfig::layoutContent(QPainter &p)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(font());
    int y = Gap;
    y = layoutComboKeys(p, y, isSectionOpen(ComboKeys));
    y = layoutSuperComboKeys(p, y, isSectionOpen(SuperComboKeys));
    y = layoutKeyProperties(p, y, isSectionOpen(KeyProperties));
    return y;
}

int ButtonConfig::layoutComboKeys(QPainter &p, int y, bool open)
{
    placeHeader(ComboKeys, y);
    y += HeaderHeight + Gap;
    const QVector<int> columns{140, 140, 140, 140};
    // Runs for a closed section too, because place is what hides its widgets. Returning before
    // this loop would leave them on the page.
    for (int k = 0; k < 5; ++k) {
        place(m_increase[k], cellOf(TableX, y, columns, 1, k + 1), open);
        place(m_decrease[k], cellOf(TableX, y, columns, 2, k + 1), open);
        place(m_step[k], cellOf(TableX, y, columns, 3, k + 1), open);
    }
    // A closed section takes up its header and a gap, nothing more.
    if (!open) return y;
    drawTable(p, TableX, y, columns, 6);
    drawCellText(p, cellOf(TableX, y, columns, 1, 0), tr("增加"));
    drawCellText(p, cellOf(TableX, y, columns, 2, 0), tr("减少"));
    drawCellText(p, cellOf(TableX, y, columns, 3, 0), tr("单步增量"));
    for (int k = 0; k < 5; ++k)
        drawCellText(p, cellOf(TableX, y, columns, 0, k + 1), tr("CKey%1: ").arg(k + 1));
    // Six rows: the headings and five keys.
    return y + 6 * RowHeight + Gap;
}

int ButtonConfig::layoutSuperComboKeys(QPainter &p, int y, bool open)
{
    placeHeader(SuperComboKeys, y);
    y += HeaderHeight + Gap;
    // Seven columns of 140. Braces in place of the parentheses would make two columns, 7 and 140
    // wide.
    const QVector<int> columns(7, 140);
    for (int k = 0; k < 2; ++k)
        for (int s = 0; s < 6; ++s) {
            // Each key takes two rows below the headings, buttons above outputs: rows 1 and 2 for
            // the first, 3 and 4 for the second.
            place(m_slotCombo[k][s], cellOf(TableX, y, columns, s + 1, 1 + 2 * k), open);
            place(m_output[k][s], cellOf(TableX, y, columns, s + 1, 2 + 2 * k), open);
        }
    if (!open) return y;
    drawTable(p, TableX, y, columns, 5);
    for (int s = 0; s < 6; ++s)
        drawCellText(p, cellOf(TableX, y, columns, s + 1, 0), tr("Button_%1").arg(s + 1));
    drawCellText(p, cellOf(TableX, y, columns, 0, 1), QStringLiteral("SCKey1"));
    drawCellText(p, cellOf(TableX, y, columns, 0, 2), tr("输出值"));
    drawCellText(p, cellOf(TableX, y, columns, 0, 3), QStringLiteral("SCKey2"));
    drawCellText(p, cellOf(TableX, y, columns, 0, 4), tr("输出值"));
    return y + 5 * RowHeight + Gap;
}

int ButtonConfig::layoutKeyProperties(QPainter &p, int y, bool open)
{
    placeHeader(KeyProperties, y);
    y += HeaderHeight + Gap;
    const bool maple = m_data.modelIndex == ButtonCodec::MapleModel;
    const int used = usedKeyProperties();
    const int locked = firstLockedKeyProperty();

    // Legend: the three kinds of key side by side, each over a third of the page.
    const int third = (width() - 40) / 3;
    // Half of a third, but never negative on a very narrow page. At a width of 1000 a third is 320
    // and the picture 160.
    const int picture = qMax(0, third / 2);
    if (open) {
        const QString texts[3] = {tr("单态 "), tr("双态 "), tr("三态 ")};
        for (int i = 0; i < 3; ++i) {
            const int x = 20 + i * third;
            drawCellText(p, QRect(x, y, third, RowHeight), texts[i]);
            if (!m_legend[i].isNull())
                p.drawPixmap(QRect(x + (third - picture) / 2, y + RowHeight, picture, picture),
                             m_legend[i]);
        }
    }
    // Allows for the pictures even when they failed to load, so the table does not move: 40 + 160
    // + 10 = 210 in that example.
    const int legendHeight = RowHeight + picture + Gap;
    const int tableY = y + legendHeight;

    // F keys: label and combo column pairs of six rows.
    const int fKeys = maple ? 15 : 12;
    // Three pairs make 18 places for the Maple's 15 F keys, so the last three cells stay empty;
    // two pairs hold the other models' 12 exactly.
    const int pairs = maple ? 3 : 2;
    QVector<int> columns;
    for (int i = 0; i < pairs; ++i)
        columns << 140 << 180;
    for (int i = 0; i < 24; ++i) {
        QComboBox *combo = m_keyProperty[i];
        // Set anew on each layout, as is the visibility below, so both follow the model index of
        // the moment.
        combo->setEnabled(locked < 0 || i < locked);
        if (i >= used) {
            combo->hide();
        } else if (i < fKeys) {
            // Fills downwards, then to the right: i = 8 lands in column 3, row 2, with its label
            // in column 2.
            place(combo, cellOf(TableX, tableY, columns, 2 * (i / 6) + 1, i % 6), open);
        } else {
            // The Maple's S keys and hat: one pair of columns below the F keys.
            const QVector<int> pair{140, 180};
            // Index 15 is row 0 and 23 is row 8, which is why the second table has nine rows.
            place(combo, cellOf(TableX, tableY + 6 * RowHeight + Gap, pair, 1, i - fKeys), open);
        }
    }
    if (!open) return y;
    drawTable(p, TableX, tableY, columns, 6);
    for (int i = 0; i < fKeys; ++i)
        drawCellText(p, cellOf(TableX, tableY, columns, 2 * (i / 6), i % 6), keyName(i));
    // Here the second table starts, so this must match the top used above to place its combos.
    int end = tableY + 6 * RowHeight + Gap;
    if (maple) {
        const QVector<int> pair{140, 180};
        drawTable(p, TableX, end, pair, 9);
        for (int i = fKeys; i < used; ++i)
            drawCellText(p, cellOf(TableX, end, pair, 0, i - fKeys), keyName(i));
        end += 9 * RowHeight + Gap;
    }
    return end;
}
