/*
 * Both texts are dropped, so callers need no check of their own.
 */
#include "qsl/mq_publish.h"

namespace quelm::qsl {

void mq_publish_text(std::string_view, std::string_view) {}

}  // namespace quelm::qsl
