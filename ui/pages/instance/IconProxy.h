#pragma once

#include <QIdentityProxyModel>
#include <QPointer>

class QWidget;

// Turns the component list's problem words ("warning", "error", none) into status icons, so
// every row of the version page shows one. It stops doing so once the view it was made for is
// gone, so a late repaint never asks the icon theme on behalf of a dead widget.
class IconProxy final : public QIdentityProxyModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(IconProxy)
public:
    // `parentWidget` is the watched widget and the proxy's Qt parent.
    explicit IconProxy(QWidget *parentWidget);

    QVariant data(const QModelIndex &proxyIndex, int role = Qt::DisplayRole) const override;

private slots:
    void widgetGone();

private:
    QPointer<QWidget> m_parentWidget;
};
