#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "platform/services/backend_client.h"

// Polls the client, as frames would, until the call has answered.
template <class T, class Start>
inline std::optional<Engine::BackendOutcome<T>> Await(Engine::BackendClient& client, Start start) {
  std::optional<Engine::BackendOutcome<T>> outcome;
  start([&](const Engine::BackendOutcome<T>& answer) { outcome = answer; });
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!outcome && std::chrono::steady_clock::now() < end) {
    client.Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return outcome;
}

// The answer's value; a failure of the test, and an empty value, when it is none.
template <class T>
T Value(const std::optional<Engine::BackendOutcome<T>>& outcome) {
  if (!outcome) {
    ADD_FAILURE() << "no answer";
    return {};
  }
  if (const auto* error = std::get_if<Engine::BackendError>(&*outcome)) {
    ADD_FAILURE() << "refused: " << error->message;
    return {};
  }
  return std::get<T>(*outcome);
}

template <class T>
Engine::BackendErrorCode CodeOf(const std::optional<Engine::BackendOutcome<T>>& outcome) {
  if (!outcome || !std::holds_alternative<Engine::BackendError>(*outcome)) return {};
  return std::get<Engine::BackendError>(*outcome).code;
}
