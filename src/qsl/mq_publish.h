// The publishing hook of the message queue. This build has no message queue: the hook does
// nothing.
#pragma once

#include <string_view>

namespace quelm::qsl {

void mq_publish_text(std::string_view label, std::string_view text);

}  // namespace quelm::qsl
