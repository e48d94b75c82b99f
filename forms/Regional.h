// The user's regional number format, as both programs read it.
#pragma once

namespace orvel {

// The decimal separator of the user's number format ('.' when it is not one ASCII
// character).
char UserDecimalSeparator();

}  // namespace orvel
