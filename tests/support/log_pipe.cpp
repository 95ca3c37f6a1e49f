/*
 * Serves texts through one named pipe per session, reached by a symlink and written by a thread
 * that runs feed(). feed() blocks opening each pipe until a reader comes, writes its text, streams
 * filler while the held session is unreleased, then relinks to the next pipe. The destructor opens
 * the link itself to free a blocked writer.
 */
#include "log_pipe.h"

#include <QApplication>
#include <QFile>
#include <QProgressDialog>
#include <QTimer>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Loops because a pipe may take only part of the buffer; an error or a zero-byte write, such as to
// a vanished reader, gives false.
bool write_all(int fd, const QByteArray& text)
{
    const char* p = text.constData();
    qsizetype left = text.size();
    while (left > 0)
    {
        const ssize_t written = ::write(fd, p, size_t(left));
        if (written <= 0)
            return false;
        p += written;
        left -= written;
    }
    return true;
}
} // namespace

log_pipe::log_pipe(const QList<QByteArray>& texts, int held, const QByteArray& filler)
    : link_path_(dir_.filePath(QStringLiteral("log.csv"))), texts_(texts), held_(held), filler_(filler)
{
    for (int session = 0; session < texts.size(); ++session)
    {
        // Every pipe exists before the thread starts, so relinking never names a missing one.
        if (::mkfifo(pipe_name(session).constData(), 0600) != 0)
            qFatal("log_pipe: cannot create a pipe in %s", qPrintable(dir_.path()));
    }
    point_link_at(0);
    writer_ = std::thread([this] { feed(); });
}

log_pipe::~log_pipe()
{
    // released_ ends the filler loop, and stopping_ keeps later sessions from being written.
    stopping_ = true;
    released_ = true;
    // Readers of our own let a writer that waits for one go on, and drain what it writes.
    const QByteArray link = QFile::encodeName(link_path_);
    char sink[4096];
    // Opening as a reader wakes a writer stuck in open(), which then writes nothing because
    // stopping_ is set; O_NONBLOCK keeps the open from hanging when no writer waits.
    while (!finished_)
    {
        const int fd = ::open(link.constData(), O_RDONLY | O_NONBLOCK);
        if (fd >= 0)
        {
            while (::read(fd, sink, sizeof sink) > 0)
            {
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (fd >= 0)
            ::close(fd);
    }
    writer_.join();
}

QByteArray log_pipe::pipe_name(int session) const
{
    return QFile::encodeName(dir_.filePath(QStringLiteral("pipe%1").arg(session)));
}

void log_pipe::point_link_at(int session) const
{
    const QByteArray link = QFile::encodeName(link_path_);
    // The link is built under a side name and renamed over the old one, so a reader opening the
    // path finds either pipe, never none.
    const QByteArray fresh = link + ".new";
    ::unlink(fresh.constData());
    if (::symlink(pipe_name(session).constData(), fresh.constData()) != 0 ||
        std::rename(fresh.constData(), link.constData()) != 0)
        qFatal("log_pipe: cannot link %s", link.constData());
}

void log_pipe::feed()
{
    // A reader that goes away must give a failed write, not end the test.
    sigset_t pipe_signal;
    sigemptyset(&pipe_signal);
    sigaddset(&pipe_signal, SIGPIPE);
    // Masking only this thread leaves the test's own signal handling as it was.
    pthread_sigmask(SIG_BLOCK, &pipe_signal, nullptr);

    for (int session = 0; session < texts_.size() && !stopping_; ++session)
    {
        // Blocks until a reader opens this session's pipe through the link.
        const int fd = ::open(pipe_name(session).constData(), O_WRONLY);
        if (fd < 0)
            break;
        bool ok = !stopping_ && write_all(fd, texts_.at(session));
        while (ok && session == held_ && !released_)
        {
            ok = write_all(fd, filler_);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        if (session + 1 < texts_.size())
            point_link_at(session + 1);
        ::close(fd);
    }
    // Lets the destructor stop opening readers and join.
    finished_ = true;
}

void when_parse_progress_shows(QObject* context, const std::function<void()>& action)
{
    auto* poll = new QTimer(context);
    QObject::connect(poll, &QTimer::timeout, poll,
                     [poll, action]
                     {
                         for (QWidget* widget : QApplication::topLevelWidgets())
                         {
                             auto* dialog = qobject_cast<QProgressDialog*>(widget);
                             // Matched by label, so other progress dialogs are ignored.
                             if (dialog && dialog->isVisible() && dialog->labelText() == "Parsing CSV...")
                             {
                                 poll->stop();
                                 // The timer is still delivering this signal, so it is deleted
                                 // later.
                                 poll->deleteLater();
                                 action();
                                 return;
                             }
                         }
                     });
    // When `context` goes first, it deletes the timer and polling ends.
    poll->start(5);
}
