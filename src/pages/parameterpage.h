// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/codeid.h"
#include "widgets/focusorder.h"

struct ParameterSet;

#include <QByteArray>
#include <QList>
#include <QString>
#include <QWidget>

/// What every parameter page offers the main window. Pages never send frames:
/// the main window asks for their lists and sends each item with the code
/// that its position stands for.
class ParameterPage : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;

    /// Payloads built from the page's widgets; the values are stored into the
    /// parameter set first.
    virtual QList<QByteArray> writeList() = 0;
    /// The same payloads built from the parameter set alone (write-all after a load).
    virtual QList<QByteArray> fullWriteList() = 0;
    /// The page's elements of a parameter file, lines ending in CR LF: what
    /// the page shows (storeShown() on a copy of the set), the set unchanged.
    virtual QString fileSection() = 0;
    /// Stores what the page shows into set: the fields this page edits, the
    /// others left as they are. The page write list does this on the page's
    /// own set; a save or a load does it on a copy.
    virtual void storeShown(ParameterSet &set) = 0;
    /// Shows the parameter set's values again (after a parameter file was
    /// loaded), so that a later write sends what the user sees.
    virtual void showParameters() = 0;

public slots:
    /// A reply from the handset; pages act on the identifiers they know.
    virtual void slot_information(CodeID code, QByteArray data) = 0;

protected:
    /// Tab follows the page's reading order; past its last control the move goes on to
    /// the window around it (round again when the page is the window).
    bool focusNextPrevChild(bool next) override
    {
        return FocusOrder::moveFocus(this, next, isWindow()) || QWidget::focusNextPrevChild(next);
    }
};
