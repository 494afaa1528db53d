// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

/// A temporary application folder with empty config/ and temp/ folders, used
/// as the application folder while it lives. Modal dialogs are accepted at once
/// and message boxes recorded as "title|text".
class TempAppFolder
{
public:
    TempAppFolder();
    ~TempAppFolder();

    QString path() const { return m_dir.path(); }
    bool isValid() const { return m_dir.isValid(); }
    const QStringList &boxes() const { return m_boxes; }

private:
    QTemporaryDir m_dir;
    QStringList m_boxes;

    Q_DISABLE_COPY(TempAppFolder)
};
