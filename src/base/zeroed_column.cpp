#include "base/zeroed_column.h"

namespace quelm {

#if defined(__SANITIZE_ADDRESS__)
alignas(64) const unsigned char zero_block[kZeroBlockBytes] = {};
#endif

}  // namespace quelm
