#include "ui/screens/CopyWindow.h"
