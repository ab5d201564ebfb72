#pragma once

#include <QCollator>
#include <QPointer>
#include <QSortFilterProxyModel>

#include <memory>

class IconList;
class SettingsObject;

// The instance list as the instance views show it: by group (the unnamed one first), then by
// name with numbers compared by value, or by the last launch when "InstSortMode" says so; the
// decoration is the icon itself rather than its key.
class InstanceProxyModel final : public QSortFilterProxyModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InstanceProxyModel)
public:
    // `icons` and `settings` null: the application's, looked up when needed.
    explicit InstanceProxyModel(QObject *parent = nullptr, IconList *icons = nullptr,
                                std::shared_ptr<SettingsObject> settings = nullptr);
    ~InstanceProxyModel() override;

    QVariant data(const QModelIndex &index, int role) const override;

protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;
    bool subSortLessThan(const QModelIndex &left, const QModelIndex &right) const;

private:
    IconList *icons() const;
    QString sortMode() const;

    QCollator m_naturalSort;
    QPointer<IconList> m_icons;
    std::shared_ptr<SettingsObject> m_settings;
};
