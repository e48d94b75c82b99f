// The product's 104 x 48 logo picture, shown by the splash screen and the About box.
#pragma once

#include <QPixmap>

namespace orvel {

QPixmap ProductLogo();

}  // namespace orvel
