#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>

#include "core/QObjectPtr.h"
#include "modplatform/atlauncher/ATLPackManifest.h"

class NetJob;
class QWidget;

// The optional mods of one ATLauncher pack version as a checklist (check box, name,
// description), under the pack's rules: checking a mod checks what it depends on and unchecks the
// rest of its group; unchecking it unchecks what depends on it and hidden libraries nobody needs
// any more. A share code replaces the whole selection.
class AtlOptionalModListModel final : public QAbstractListModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AtlOptionalModListModel)
public:
    enum Columns { EnabledColumn = 0, NameColumn, DescriptionColumn };

    // `parent` is the dialog: the warning boxes open over it.
    AtlOptionalModListModel(QWidget *parent, const ATLauncher::PackVersion &version, QList<ATLauncher::VersionMod> mods);
    ~AtlOptionalModListModel() override;

    // The checked mods, in list order.
    QList<QString> getResult() const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // Asks the share code service for a selection; the answer replaces the current one.
    void useShareCode(const QString &code);

    // Applies the rules; `notify` reports the changed rows.
    void setMod(const ATLauncher::VersionMod &mod, int index, bool enable, bool notify = true);
    // The player's click: confirms a mod's warning first.
    void toggleMod(const ATLauncher::VersionMod &mod, int index);

public slots:
    void shareCodeSuccess(QByteArray *body);
    void shareCodeFailure(const QString &reason);
    void selectRecommended();
    void clearAll();

private:
    void notifyAll();

    QPointer<QWidget> m_parent;
    shared_qobject_ptr<NetJob> m_jobPtr;
    ATLauncher::PackVersion m_version;
    QList<ATLauncher::VersionMod> m_mods;
    QMap<QString, bool> m_selection;
    QMap<QString, int> m_index;
    QMap<QString, QList<QString>> m_dependents;
};
