#pragma once

#include <QString>

namespace Java {

// A hidden folder beside a managed runtime's final folder that an install fills. Only a
// complete runtime is moved into place; until then an older runtime of the same name stays
// as it was, and whatever the install wrote goes away with the staging folder.
class RuntimeStaging {
public:
    explicit RuntimeStaging(QString finalPath);
    ~RuntimeStaging();
    RuntimeStaging(const RuntimeStaging &) = delete;
    RuntimeStaging &operator=(const RuntimeStaging &) = delete;

    // Makes a fresh, empty staging folder; false with a reason when it cannot.
    bool create(QString *error);
    // Empty until create() succeeded.
    QString path() const { return m_path; }

    // Moves the staged runtime into place, replacing a runtime of the same name only now.
    bool commit(QString *error);
    // Deletes the staging folder unless it was committed.
    void discard();

    // A managed runtime's folder name from the server: one plain path component.
    static bool isPlainFolderName(const QString &name);

private:
    QString m_finalPath;
    QString m_path;
    bool m_committed = false;
};

}  // namespace Java
