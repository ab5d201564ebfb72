#pragma once

#include <QIdentityProxyModel>

// The source model without its check boxes: a list that marks one row with a check box shows
// plain rows through it.
class HideCheckboxProxyModel final : public QIdentityProxyModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HideCheckboxProxyModel)
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    ~HideCheckboxProxyModel() override = default;

    QVariant data(const QModelIndex &index, int role) const override;
};
