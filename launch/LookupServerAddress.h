#pragma once

#include <QDnsLookup>

#include <memory>

#include "LaunchStep.h"
#include "instances/MinecraftTarget.h"

// Resolves the server's DNS service record and writes the host and port it names into the join
// target, before the launch script is written.
class LookupServerAddress final : public LaunchStep {
    Q_OBJECT

public:
    explicit LookupServerAddress(LaunchTask *parent);

    void setLookupAddress(const QString &lookupAddress);
    void setOutputAddressPtr(MinecraftTarget::Ptr output) { m_output = std::move(output); }
    bool canAbort() const override { return true; }

public slots:
    bool abort() override;

protected:
    void executeTask() override;

private slots:
    void on_dnsLookupFinished();

private:
    void resolve(const QString &address, quint16 port);

    QDnsLookup *m_dnsLookup;
    QString m_lookupAddress;
    MinecraftTarget::Ptr m_output;
};
