// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>

/// Cuts HTTP replies out of the bytes read from a connection, however the
/// reads split them: status line and headers up to the blank line, then a body
/// of Content-Length bytes, a chunked body (with its trailers), or, with
/// neither, the bytes up to the connection's close or up to the module's final
/// result line ("OK" or an error line).
///
/// Nothing the peer sends can make it hold more than a few limits' worth of
/// bytes: a header block, a chunk-size line or a trailer block past
/// HeaderLimit, or a body past BodyLimit, puts the reader in the failed state,
/// where it takes no more bytes; the caller drops the connection. Every search
/// starts where the previous read's search ended.
class ReplyReader
{
public:
    struct Reply
    {
        int status = 0;
        QByteArray body;
    };

    /// Takes the bytes of one read; returns the replies they completed.
    QList<Reply> feed(const QByteArray &bytes);
    /// The connection closed: a body that runs to the close is complete.
    QList<Reply> finish();
    /// Forgets everything (a new connection).
    void reset();

    /// True once the peer sent something past a limit or not HTTP at all.
    bool failed() const { return m_state == State::Failed; }
    /// Why it failed, for the debug log.
    const char *failure() const { return m_failure; }
    /// Bytes held at the moment (buffer and body so far).
    int held() const { return m_buffer.size() + m_current.body.size(); }

    /// Real answers are a few KB; a reply's body may not pass this.
    static constexpr int BodyLimit = 64 * 1024;
    /// The module's header block is 280 bytes; a header, trailer or chunk-size
    /// block may not pass this.
    static constexpr int HeaderLimit = 16 * 1024;

private:
    enum class State
    {
        Headers,
        Length,
        ChunkSize,
        ChunkData,
        Trailers,
        UntilClose,
        Failed
    };
    bool step(QList<Reply> &out);
    /// Null when the block is a reply we take; otherwise why not.
    const char *parseHeaders(const QByteArray &block);
    bool stepChunkSize();
    void complete(QList<Reply> &out);
    bool fail(const char *why);
    /// Position of needle in the buffer, searching only past what earlier
    /// reads searched; -1 (and the searched mark moved) when absent.
    int find(const char *needle, int needleSize);

    QByteArray m_buffer;
    State m_state = State::Headers;
    Reply m_current;
    qint64 m_remaining = 0;
    int m_searched = 0; // buffer bytes already searched for the current block's end
    const char *m_failure = "";
};
