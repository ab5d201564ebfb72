#pragma once

#include "versions/NetMode.h"

#include "core/Task.h"

#include <QJsonObject>
#include <QString>
#include <QUrl>

namespace Meta {

class BaseEntityLoadTask;

// A file of the meta-data server that can load itself: from the copy under "meta" first,
// then from the server when that copy is missing, outdated or not trusted.
class BaseEntity {
    friend class BaseEntityLoadTask;

public:
    enum class LoadState { Unloaded = 0, LoadedFromCache = 1, LoadedFromServer = 2 };

    virtual ~BaseEntity();

    // The file's path below the meta folder and the server base, e.g. "index.json".
    virtual QString localFilename() const = 0;
    virtual QUrl url() const;
    // Reads the file's object into the entity. Throws Meta::ParseException naming the file; on
    // a throw the entity keeps what it had.
    virtual void parse(const QJsonObject &input) = 0;

    // A running task is handed out again; otherwise a new one, not started.
    Task::Ptr loadTask(Net::Mode mode = Net::Mode::Online, bool force = false);
    bool isLoaded() const;
    void setSha256(QString sha256) { m_sha256 = std::move(sha256); }
    LoadState status() const { return m_load_status; }
    const QString &sha256() const { return m_sha256; }

protected:
    QString m_sha256;       // expected, as the parent file published it
    QString m_file_sha256;  // of the cached copy as last read
    LoadState m_load_status = LoadState::Unloaded;
    shared_qobject_ptr<BaseEntityLoadTask> m_task;
};

}  // namespace Meta
