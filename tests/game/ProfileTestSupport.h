/*
 * Gives tests of a component list a minimal owner: one root folder, created on construction, from
 * which the jar mod and library paths are built.
 */
#pragma once

#include "game/GameTestSupport.h"
#include "support/FakeMetaServer.h"

#include "game/ComponentListOwner.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>

// The instance side of a component list: a folder and a name, nothing running.
class TestListOwner final : public ComponentListOwner {
public:
    explicit TestListOwner(const QString &root) : m_root(root) { QDir().mkpath(root); }

    QString name() const override { return QStringLiteral("Test instance"); }
    QString instanceRoot() const override { return m_root; }
    RuntimeContext runtimeContext() const override { return m_context; }
    QString jarModsDir() const override { return QDir(m_root).absoluteFilePath("jarmods"); }
    QString getLocalLibraryPath() const override { return QDir(m_root).absoluteFilePath("libraries"); }
    bool isRunning() const override { return false; }

    // Fixed to 64-bit Linux whatever machine runs the tests, so that libraries chosen by system,
    // such as the linux natives a test package names, come out the same.
    RuntimeContext m_context { QStringLiteral("64"), QStringLiteral("amd64"), QStringLiteral("linux") };

private:
    QString m_root;
};

