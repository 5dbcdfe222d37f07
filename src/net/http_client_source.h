#pragma once

#include <functional>
#include <memory>

class HttpClient;

// Hands out the HTTP client that is current when it is called. Repositories ask at the start of every
// call, so a client rebuilt after a settings change is used from the next call on, while a call in
// flight keeps the client it started with.
using HttpClientSource = std::function<std::shared_ptr<HttpClient>()>;
