#pragma once

#include <QHash>
#include <QSet>

#include <functional>

#include "Mod.h"
#include "ModDetails.h"
#include "ResourceFolderModel.h"

// The folder model of a mods folder: mod columns, each mod's own metadata read by a parse task,
// and the dependency graph between the mods of the folder, which enabling and disabling can
// carry over to the mods that depend on each other.
class ModFolderModel : public ResourceFolderModel {
    Q_OBJECT
public:
    // Builds the task that reads one mod's metadata into `result`; the metadata readers by default.
    using ParseTaskFactory =
        std::function<Task *(int ticket, ResourceType type, const QFileInfo &file, QSharedPointer<ModDetails> result)>;

    // The question asked when a toggle reaches other mods. Counts of the mods that would be
    // enabled and disabled as well; answer Yes (carry over), No (selection only) or Cancel.
    enum class RelatedChangesAnswer { Yes, No, Cancel };
    using RelatedChangesQuestion = std::function<RelatedChangesAnswer(int toEnable, int toDisable)>;

    ModFolderModel(const QDir &dir, ResourceOwner *owner, bool isIndexed, bool createDir, QObject *parent = nullptr);
    ~ModFolderModel() override;

    // An empty factory puts the metadata readers back.
    static void setParseTaskFactory(ParseTaskFactory factory);
    // The interface puts the question to the player for every mod folder; without it only the
    // selection changes.
    static void setRelatedChangesAsker(RelatedChangesQuestion question);
    // Asks this model's related changes instead of the interface's question.
    void setRelatedChangesQuestion(RelatedChangesQuestion question) { m_askRelated = std::move(question); }

    QString id() const override { return QStringLiteral("mods"); }
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setResourceEnabled(const QModelIndexList &indexes, EnableAction action) override;
    bool deleteResources(const QModelIndexList &indexes) override;

    bool isValid() const;
    QList<Mod *> allMods() const;
    QList<Mod *> selectedMods(const QModelIndexList &indexes) const;
    QModelIndexList getAffectedMods(const QModelIndexList &indexes, EnableAction action) const;
    QStringList requiresList(const QString &modId) const;
    QStringList requiredByList(const QString &modId) const;

protected:
    Resource *createResource(const QFileInfo &file) override;
    Task *createParseTask(const Resource::Ptr &resource) override;

protected slots:
    void onParseSucceeded(int ticket, QString resourceId) override;
    void onParseFinished();

private:
    using Relation = QHash<QString, QSet<Mod *>>;
    QSet<Mod *> collectMods(const QSet<Mod *> &mods, const Relation &relation, QSet<QString> &seen,
                            bool shouldBeEnabled) const;
    QModelIndexList indexesOf(const QSet<Mod *> &mods) const;
    void forget(Mod *gone);

    Relation m_requires;
    Relation m_requiredBy;
    QHash<int, QSharedPointer<ModDetails>> m_parseResults;
    RelatedChangesQuestion m_askRelated;
    // The context of the mods' calls into the graph: it goes before the graph does, so a mod
    // deleted while the base class winds down (it serves the event loop) finds no graph to
    // take itself out of.
    QObject m_graphGuard;
};
