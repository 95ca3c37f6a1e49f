#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <atomic>
#include <functional>
#include <thread>

class QObject;

// A log "file" whose load takes as long as a test needs: path() names a link to one
// named pipe per text, fed by a thread of its own. The reader that opens the path for
// the k-th time gets text k; the reader of text `held` then gets `filler` again and
// again until release(), so that the load's progress dialog comes up and lets events
// run. The link moves to the next pipe before a text ends, so a load that follows the
// end of one never reads the one before. The destructor stops the thread.
class log_pipe
{
public:
    log_pipe(const QList<QByteArray>& texts, int held, const QByteArray& filler);
    ~log_pipe();
    log_pipe(const log_pipe&) = delete;
    log_pipe& operator=(const log_pipe&) = delete;

    QString path() const { return link_path_; }
    void release() { released_ = true; }

private:
    void feed();
    QByteArray pipe_name(int session) const;
    void point_link_at(int session) const;

    QTemporaryDir dir_;
    QString link_path_;
    QList<QByteArray> texts_;
    int held_;
    QByteArray filler_;
    std::atomic<bool> released_{false};
    std::atomic<bool> stopping_{false};
    std::atomic<bool> finished_{false};
    std::thread writer_;
};

// Runs `action` once, on the first pass of the event loop during which a parse's
// progress dialog is on screen (a slow load lets events run from there on).
void when_parse_progress_shows(QObject* context, const std::function<void()>& action);
