// SPDX-License-Identifier: GPL-3.0-or-later
#include "replyreader.h"

// Each pass of step consumes what it can and returns false when it needs more bytes, has emptied
// the buffer or has failed. One read can therefore yield several replies, and a reply split over
// reads comes out of a later call.
QList<ReplyReader::Reply> ReplyReader::feed(const QByteArray &bytes)
{
    QList<Reply> out;
    if (m_state == State::Failed) return out;
    m_buffer.append(bytes);
    while (step(out)) {
    }
    return out;
}

QList<ReplyReader::Reply> ReplyReader::finish()
{
    QList<Reply> out;
    // Only a body without a length can be ended by the close. A Content-Length or chunked body
    // still short of its end is dropped by the reset, which also clears a failure, so failed() has
    // to be asked before this call.
    if (m_state == State::UntilClose) {
        m_current.body.append(m_buffer);
        if (m_current.body.size() <= BodyLimit) complete(out);
    }
    reset();
    return out;
}

void ReplyReader::reset()
{
    m_buffer.clear();
    m_state = State::Headers;
    m_current = Reply();
    m_remaining = 0;
    m_searched = 0;
    m_failure = "";
}

// The buffer is left alone because it may already hold the start of the next reply.
void ReplyReader::complete(QList<Reply> &out)
{
    out.append(m_current);
    m_current = Reply();
    m_state = State::Headers;
    m_remaining = 0;
    m_searched = 0;
}

// Returns false so that step can return the result directly and end feed's loop. The text is kept
// as a pointer, not copied, so it must be a literal or live as long as the reader.
bool ReplyReader::fail(const char *why)
{
    m_buffer.clear();
    m_buffer.squeeze();
    m_current = Reply();
    m_state = State::Failed;
    m_failure = why;
    return false;
}

int ReplyReader::find(const char *needle, int needleSize)
{
    // A needle may straddle the end of what was searched before.
    const int from = qMax(0, m_searched - (needleSize - 1));
    const int at = m_buffer.indexOf(QByteArray::fromRawData(needle, needleSize), from);
    // With a needle of 4 and 10 bytes searched in vain, the next search starts at 7, so a "\r\n\r"
    // at the end still counts. A hit resets the mark because the callers then cut the block off
    // the buffer.
    m_searched = at < 0 ? m_buffer.size() : 0;
    return at;
}

const char *ReplyReader::parseHeaders(const QByteArray &block)
{
    const QList<QByteArray> lines = block.split('\n');
    const QList<QByteArray> status = lines.value(0).trimmed().split(' ');
    if (!status.value(0).startsWith("HTTP/")) return "not an HTTP reply";
    bool ok = false;
    m_current = Reply();
    // "HTTP/1.1 200 OK" gives 200 here. A missing second word reads as empty, which fails the
    // conversion.
    m_current.status = status.value(1).toInt(&ok);
    if (!ok) return "no status";
    qint64 length = -1;
    bool chunked = false;
    for (int i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const int colon = line.indexOf(':');
        if (colon <= 0) continue;
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "content-length") {
            length = value.toLongLong(&ok);
            if (!ok || length < 0) return "bad length";
            // Refusing the announced length up front also keeps m_remaining small enough for
            // step's casts to int.
            if (length > BodyLimit) return "length past the limit";
        } else if (name == "transfer-encoding") {
            chunked = value.toLower().contains("chunked");
        }
    }
    // Informational replies (100 Continue) carry no body and are not the answer.
    if (m_current.status >= 100 && m_current.status < 200) {
        m_state = State::Headers;
        return nullptr;
    }
    // Chunked framing wins when a length is given as well.
    if (chunked) {
        m_state = State::ChunkSize;
    } else if (length >= 0) {
        m_state = State::Length;
        m_remaining = length;
    } else {
        m_state = State::UntilClose;
    }
    return nullptr;
}

bool ReplyReader::stepChunkSize()
{
    const int eol = find("\r\n", 2);
    if (eol < 0) {
        if (m_buffer.size() > HeaderLimit) return fail("chunk size line too long");
        return false;
    }
    QByteArray sizeText = m_buffer.left(eol);
    const int semicolon = sizeText.indexOf(';');
    if (semicolon >= 0) sizeText.truncate(semicolon);
    sizeText = sizeText.trimmed();
    bool ok = false;
    // "1f4;x" has become "1f4" by now, which is 500. More than eight digits leave ok false, and a
    // negative number is refused below.
    const qint64 size = sizeText.size() <= 8 ? sizeText.toLongLong(&ok, 16) : -1;
    m_buffer.remove(0, eol + 2);
    if (!ok || size < 0) return fail("bad chunk size");
    // With 65000 bytes held, a chunk of 400 hex (1024) would make 66024, past 65536, and fails
    // before its data is awaited.
    if (m_current.body.size() + size > BodyLimit) return fail("chunked body too large");
    // The last chunk is followed by trailers up to an empty line.
    m_state = size == 0 ? State::Trailers : State::ChunkData;
    m_remaining = size;
    return true;
}

bool ReplyReader::step(QList<Reply> &out)
{
    switch (m_state) {
    case State::Headers: {
        // Blank lines between replies are not a header.
        int blank = 0;
        while (blank + 1 < m_buffer.size() && m_buffer.at(blank) == '\r' &&
               m_buffer.at(blank + 1) == '\n')
            blank += 2;
        if (blank > 0) {
            m_buffer.remove(0, blank);
            // The mark counts from the buffer's start, so it moves back by the bytes removed.
            m_searched = qMax(0, m_searched - blank);
        }
        const int end = find("\r\n\r\n", 4);
        if (end < 0) {
            if (m_buffer.size() > HeaderLimit) return fail("header block too long");
            return false;
        }
        // A single read can bring an overlong block together with its end, which the check above
        // does not see.
        if (end > HeaderLimit) return fail("header block too long");
        const QByteArray block = m_buffer.left(end);
        m_buffer.remove(0, end + 4);
        if (const char *why = parseHeaders(block)) return fail(why);
        // Completed here because feed's loop stops on an empty buffer, and the reply would
        // otherwise wait for the next read.
        if (m_state == State::Length && m_remaining == 0) complete(out);
        return !m_buffer.isEmpty();
    }
    case State::Length: {
        // For a length of 10 and reads of 6 and 7 bytes, this takes 6, then 4, and leaves 3 for
        // the next reply.
        const int take = int(qMin<qint64>(m_remaining, m_buffer.size()));
        m_current.body.append(m_buffer.left(take));
        m_buffer.remove(0, take);
        m_remaining -= take;
        if (m_remaining > 0) return false;
        complete(out);
        return !m_buffer.isEmpty();
    }
    case State::ChunkSize:
        return stepChunkSize();
    case State::ChunkData:
        if (m_buffer.size() < m_remaining + 2) return false;
        m_current.body.append(m_buffer.left(int(m_remaining)));
        m_buffer.remove(0, int(m_remaining) + 2); // the chunk and its CR LF
        m_state = State::ChunkSize;
        return true;
    case State::Trailers: {
        // Two bytes are needed to tell the bare empty line, which ends a reply without trailers,
        // from the first trailer. A mark above zero means that choice was already made.
        if (m_searched == 0 && m_buffer.size() < 2) return false;
        if (m_searched == 0 && m_buffer.startsWith("\r\n")) {
            m_buffer.remove(0, 2);
            complete(out);
            return !m_buffer.isEmpty();
        }
        const int end = find("\r\n\r\n", 4);
        if (end < 0) {
            if (m_buffer.size() > HeaderLimit) return fail("trailers too long");
            return false;
        }
        if (end > HeaderLimit) return fail("trailers too long");
        m_buffer.remove(0, end + 4);
        complete(out);
        return !m_buffer.isEmpty();
    }
    case State::UntilClose: {
        m_current.body.append(m_buffer);
        m_buffer.clear();
        if (m_current.body.size() > BodyLimit) return fail("body too large");
        // Without a length the module's final result line ends its answer.
        const QByteArray &b = m_current.body;
        if (b.endsWith("\r\n")) {
            // Starting at size - 3 skips the final CR LF. In "a\r\nOK\r\n" the search finds 1, and
            // the text from 3 on trims to "OK".
            const int start = b.lastIndexOf("\r\n", b.size() - 3);
            const QByteArray last = b.mid(start < 0 ? 0 : start + 2).trimmed();
            if (last == "OK" || last.contains("ERROR")) complete(out);
        }
        return false;
    }
    case State::Failed:
        return false;
    }
    return false;
}
