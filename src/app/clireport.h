// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/pageid.h"
#include "data/parametercompare.h"

#include <QJsonArray>
#include <QString>
#include <QStringList>
#include <QVector>

struct CliOptions;

/// What a command tells its user: progress and warnings on standard error (a
/// live line on a terminal, plain lines otherwise), the result on standard
/// output, or with --json one JSON document holding it all.
class CliReport
{
public:
    explicit CliReport(const CliOptions &options);

    /// "reading SBUS2 Setting … 2/7".
    void progress(const QString &what, int step, int steps);
    /// A warning (also in the JSON document).
    void warn(const QString &text);
    /// Why the command failed (also in the JSON document).
    void fail(const QString &text);
    /// A line of the result (text output only; --json has the fields).
    void result(const QString &line);

    void setHandset(const QString &model, ModuleVariant module, const QString &firmware);
    void setFile(const QString &path);
    /// The differences and what their two sides are ("handset", "file" …).
    void setDifferences(const QVector<ParameterDifference> &differences, const QString &left,
                        const QString &right);

    /// Prints the result (or the JSON document) and returns exit.
    int finish(int exit);

    static QString moduleName(ModuleVariant module);

private:
    void line(const QString &text);
    void endLive();

    bool m_json = false;
    bool m_terminal = false;
    bool m_live = false; // a progress line waits for its end
    QString m_command;
    QStringList m_result;
    QStringList m_warnings;
    QString m_error;
    QString m_model;
    ModuleVariant m_module = ModuleVariant::None;
    QString m_firmware;
    bool m_hasHandset = false;
    QString m_file;
    QVector<ParameterDifference> m_differences;
    QString m_left;
    QString m_right;
};
