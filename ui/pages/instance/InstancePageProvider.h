#pragma once

#include <QObject>
#include <QPointer>

#include "ui/pageframework/BasePageProvider.h"

class BaseInstance;

// The pages of an instance's window, all sixteen made anew on each call in the order of the
// page table (InstancePages); each page decides itself whether the list shows it.
class InstancePageProvider final : public QObject, public BasePageProvider {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InstancePageProvider)

public:
    // `instance` must not be null.
    explicit InstancePageProvider(BaseInstance *instance, QObject *parent = nullptr);
    ~InstancePageProvider() override;

    QList<BasePage *> getPages() override;
    QString dialogTitle() override;

private:
    QPointer<BaseInstance> m_instance;
};
