// SPDX-License-Identifier: GPL-3.0-or-later
#include "pageedits.h"

#include "data/appfolder.h"
#include "dialogs/prompts.h"

#include "pages/parameterpage.h"
#include "pages/scrollpage.h"
#include "widgets/mcheckbox.h"
#include "widgets/mspinbox.h"
#include "widgets/phaseswitch.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

// Drives page widgets for tests without a real user: edit() picks the change by the widget's
// class, and false means that nothing was changed. It does not ask choosesView(), so callers that
// want value edits only must filter with it first. layOut() opens the sections of a scrolling
// page, while useFolder() and leaveFolder() form a pair around a test because they switch the
// process-wide application folder and dialog hook.
bool PageEdits::edit(QWidget *w)
{
    if (!w->isEnabled()) return false;
    if (auto *box = qobject_cast<MSpinBox *>(w)) {
        if (!box->buttonState()) return false;
        if (box->checkEnable() && !box->checked()) {
            box->setChecked(true);
            return true;
        }
        const double step = box->step() > 0 ? box->step() : 1;
        const double v = box->currentValue();
        // Steps down when a step up would pass the maximum: at 10 of 10 with step 1 it tries 9.
        // The comparison below reports a box that kept its value.
        box->setCurrentValue(v + step <= box->maxValue() ? v + step : v - step);
        return box->currentValue() != v;
    }
    if (auto *check = qobject_cast<MCheckBox *>(w)) {
        if (!check->checkEnable()) return false;
        if (!check->radio()) {
            check->setChecked(!check->checked());
            return true;
        }
        // A radio-mode box is turned on by a click, which tells its page;
        // one already on stays on.
        if (check->checked()) return false;
        check->setChecked(true);
        emit check->checkedChange(check->objectName());
        return true;
    }
    if (auto *phase = qobject_cast<PhaseSwitch *>(w)) {
        phase->setIndex(phase->index() ? 0 : 1);
        return true;
    }
    if (auto *combo = qobject_cast<QComboBox *>(w)) {
        if (combo->count() < 2) return false;
        // Wraps round, so with three entries index 2 goes to 0. No selection (-1) also goes to 0,
        // and the count check above ensures that the index changes.
        combo->setCurrentIndex((combo->currentIndex() + 1) % combo->count());
        return true;
    }
    if (auto *line = qobject_cast<QLineEdit *>(w)) {
        if (line->isReadOnly()) return false;
        const QString before = line->text();
        line->setText(before == QLatin1String("12") ? QStringLiteral("13") : QStringLiteral("12"));
        return true;
    }
    return false;
}

// Boxes that choose which switch position's values the page shows: they
bool PageEdits::choosesView(QWidget *w)
{
    for (const char *prefix : {"sbus1gear_", "sbus2gear_", "sbusControlGear_"})
        if (w->objectName().startsWith(QLatin1String(prefix))) return true;
    return false;
}

// Opens every section of a long page and lays it out, as a user scrolling
void PageEdits::layOut(ParameterPage *p)
{
    if (auto *scroll = qobject_cast<ScrollPage *>(p)) {
        for (int i = 0; i < scroll->sectionCount(); ++i)
            if (!scroll->isSectionOpen(i)) scroll->sectionHeader(i)->click();
        scroll->grab(); // a paint lays it out
    }
}

QString PageEdits::describe(QWidget *w)
{
    // Both names go in with one arg() call, so a "%1" inside a name is not replaced again.
    return QStringLiteral("%1 '%2'").arg(QLatin1String(w->metaObject()->className()),
                                         w->objectName());
}

bool PageEdits::useFolder(const QString &dir)
{
    if (!QDir(dir).mkpath(QStringLiteral("config"))) return false;
    // Fails when dir already holds this file, as QFile::copy() does not overwrite; use a fresh
    // folder. The folder and the hook are switched only after this copy, so a failure leaves both
    // as they were.
    if (!QFile::copy(QStringLiteral(SELVANE_BIN_DIR "/config/AlderConfig.xml"),
                     dir + QStringLiteral("/config/AlderConfig.xml")))
        return false;
    QFile::copy(QStringLiteral(SELVANE_BIN_DIR "/config/TernModule.xml"),
                dir + QStringLiteral("/config/TernModule.xml"));
    AppFolder::setPath(dir);
    Prompts::setModalHook([](QDialog *d) { d->reject(); });
    return true;
}

void PageEdits::leaveFolder()
{
    Prompts::setModalHook(nullptr);
    AppFolder::setPath(QString());
}

void PageEdits::addPageRows()
{
    QTest::addColumn<int>("module");
    QTest::addColumn<int>("page");
    // Pages 0 to 5 run with module 1 and page 6 with module 2. The test must fetch both columns as
    // int.
    for (int page : {0, 1, 2, 3, 4, 5})
        QTest::addRow("page %d", page) << 1 << page;
    QTest::addRow("page 6") << 2 << 6;
}
