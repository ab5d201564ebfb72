/*
 * Answers requests for the check state with an invalid value, which views draw as no check box,
 * and passes the other roles through.
 */
#include "HideCheckboxProxyModel.h"

QVariant HideCheckboxProxyModel::data(const QModelIndex &index, int role) const
{
    if (role == Qt::CheckStateRole)
        return {};
    return QIdentityProxyModel::data(index, role);
}
