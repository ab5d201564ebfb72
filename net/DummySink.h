/*
 * Lets a request run without storing its response or asking a validator.
 */
#pragma once

#include "Sink.h"

namespace Net {

// For requests whose answer body nobody wants.
class DummySink : public Sink {
public:
    Task::State init(QNetworkRequest &) override { return Task::State::Running; }
    Task::State write(QByteArray &) override { return Task::State::Succeeded; }
    // An abort ends as AbortedByUser here, whereas ByteArraySink reports Failed.
    Task::State abort() override { return Task::State::AbortedByUser; }
    Task::State finalize(QNetworkReply &) override { return Task::State::Succeeded; }
    bool hasLocalData() override { return false; }
};

}  // namespace Net
