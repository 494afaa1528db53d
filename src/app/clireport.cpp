// SPDX-License-Identifier: GPL-3.0-or-later
#include "clireport.h"

#include "app/clioptions.h"
#include "data/parameterfile.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <unistd.h>

// Collects what a command has to say and splits it over two streams. Progress, warnings and
// failures go to standard error at once; results, handset, file and differences wait until
// finish() prints them on standard output, as text or as one JSON document. m_live marks an
// unfinished progress line on the terminal, which line() and finish() close before they write.
// finish() belongs at the end, since what is set after it is not printed.
CliReport::CliReport(const CliOptions &options)
    : m_json(options.json), m_terminal(::isatty(STDERR_FILENO) == 1), m_command(options.command)
{}

// There is no default case, so a compiler can point out a module variant that was added but not
// named here.
QString CliReport::moduleName(ModuleVariant module)
{
    switch (module) {
    case ModuleVariant::RadioModule:
        return QStringLiteral("radio module");
    case ModuleVariant::AccessoryOutput:
        return QStringLiteral("accessory output module");
    case ModuleVariant::None:
        break;
    }
    return QStringLiteral("no module");
}

// Ends a live progress line first, or the text would be stuck to its end.
void CliReport::line(const QString &text)
{
    endLive();
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
}

void CliReport::endLive()
{
    if (!m_live) return;
    std::fputs("\n", stderr);
    m_live = false;
}

// On a terminal the line is rewritten in place; when standard error is redirected, each step
// becomes a line of its own, free of control codes.
void CliReport::progress(const QString &what, int step, int steps)
{
    const QString text = QStringLiteral("%1 … %2/%3").arg(what).arg(step).arg(steps);
    if (!m_terminal) {
        line(text);
        return;
    }
    // One line that changes in place: back to its start, clear it, write.
    std::fprintf(stderr, "\r\033[K%s", text.toLocal8Bit().constData());
    std::fflush(stderr);
    // No newline was written, so the next line() or finish() has to add it.
    m_live = true;
}

void CliReport::warn(const QString &text)
{
    m_warnings << text;
    line(QStringLiteral("warning: ") + text);
}

void CliReport::fail(const QString &text)
{
    // Only the latest failure reaches the JSON document, though each is printed.
    m_error = text;
    line(QStringLiteral("selvane %1: %2").arg(m_command, text));
}

// These lines appear in text mode only; the JSON document does not carry them.
void CliReport::result(const QString &text)
{
    m_result << text;
}

void CliReport::setHandset(const QString &model, ModuleVariant module, const QString &firmware)
{
    // Lets finish() leave out the identity when no handset was set.
    m_hasHandset = true;
    m_model = model;
    m_module = module;
    m_firmware = firmware;
}

void CliReport::setFile(const QString &path)
{
    m_file = path;
}

void CliReport::setDifferences(const QVector<ParameterDifference> &differences, const QString &left,
                               const QString &right)
{
    m_differences = differences;
    m_left = left;
    m_right = right;
}

// Returns exit unchanged, so a caller can pass it straight on.
int CliReport::finish(int exit)
{
    endLive();
    if (!m_json) {
        QString out;
        for (const QString &l : m_result)
            out += l + QLatin1Char('\n');
        // A tab-separated table whose header appears only when something differs. With sides named
        // A and B it reads page, field, A, B.
        if (!m_differences.isEmpty()) {
            out += QStringLiteral("page\tfield\t%1\t%2\n").arg(m_left, m_right);
            for (const ParameterDifference &d : m_differences)
                out += QStringLiteral("%1\t%2\t%3\t%4\n")
                           .arg(ParameterCompare::pageTitle(d.page), d.label, d.left, d.right);
        }
        // Always UTF-8, unlike the messages on standard error, which use the local encoding.
        std::fputs(out.toUtf8().constData(), stdout);
        std::fflush(stdout);
        return exit;
    }
    QJsonObject doc;
    doc.insert(QStringLiteral("command"), m_command);
    doc.insert(QStringLiteral("exit"), exit);
    if (!m_error.isEmpty()) doc.insert(QStringLiteral("error"), m_error);
    if (!m_file.isEmpty()) doc.insert(QStringLiteral("file"), m_file);
    if (m_hasHandset) {
        QJsonObject h;
        h.insert(QStringLiteral("model"), m_model);
        h.insert(QStringLiteral("module"), variantNumber(m_module));
        h.insert(QStringLiteral("moduleName"), moduleName(m_module));
        h.insert(QStringLiteral("firmware"), m_firmware);
        doc.insert(QStringLiteral("identity"), h);
    }
    // Warnings and differences are present even when empty, as empty arrays; error, file,
    // identity, left and right appear only when there is something to tell.
    doc.insert(QStringLiteral("warnings"), QJsonArray::fromStringList(m_warnings));
    QJsonArray differences;
    for (const ParameterDifference &d : m_differences) {
        QJsonObject o;
        o.insert(QStringLiteral("page"), ParameterFile::pageKey(d.page));
        o.insert(QStringLiteral("pageTitle"), ParameterCompare::pageTitle(d.page));
        o.insert(QStringLiteral("field"), d.field);
        o.insert(QStringLiteral("label"), d.label);
        o.insert(QStringLiteral("left"), d.left);
        o.insert(QStringLiteral("right"), d.right);
        differences.append(o);
    }
    doc.insert(QStringLiteral("differences"), differences);
    if (!m_differences.isEmpty()) {
        doc.insert(QStringLiteral("left"), m_left);
        doc.insert(QStringLiteral("right"), m_right);
    }
    std::fputs(QJsonDocument(doc).toJson(QJsonDocument::Indented).constData(), stdout);
    std::fflush(stdout);
    return exit;
}
