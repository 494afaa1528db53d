// SPDX-License-Identifier: GPL-3.0-or-later
#include "tempappfolder.h"

#include "data/appfolder.h"
#include "dialogs/prompts.h"

#include <QDialog>
#include <QDir>
#include <QMessageBox>

// Sets up a temporary application folder and a hook that answers modal dialogs; the destructor
// withdraws both.
TempAppFolder::TempAppFolder()
{
    QDir(m_dir.path()).mkpath(QStringLiteral("config"));
    QDir(m_dir.path()).mkpath(QStringLiteral("temp"));
    AppFolder::setPath(m_dir.path());
    Prompts::setModalHook([this](QDialog *d) {
        if (auto *box = qobject_cast<QMessageBox *>(d))
            m_boxes << box->windowTitle() + QLatin1Char('|') + box->text();
        d->accept();
    });
}

TempAppFolder::~TempAppFolder()
{
    // The hook captures this object, so it must not stay installed after it.
    Prompts::setModalHook(nullptr);
    AppFolder::setPath(QString());
}
