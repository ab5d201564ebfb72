#pragma once

#include <QByteArray>

#include "Sink.h"

namespace Net {

// Gathers the whole response in memory.
class ByteArraySink : public Sink {
public:
    Task::State init(QNetworkRequest &request) override;
    Task::State write(QByteArray &data) override;
    Task::State abort() override;
    Task::State finalize(QNetworkReply &reply) override;
    bool hasLocalData() override { return false; }
    bool mayRunOnNetworkThread() const override { return validatorsKeepToThemselves(); }

    // Lives as long as the sink; the factories hand out its address.
    QByteArray output;
};

}  // namespace Net
