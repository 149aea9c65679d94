/*
 * Gives callers one shared, writable sign-on record.
 */
#include "core/signon/SignedInUser.h"

namespace zovran::signon {

SignedInUser& signedInUser() {
    // Built on first call, flags false.
    static SignedInUser user;
    return user;
}

}  // namespace zovran::signon
