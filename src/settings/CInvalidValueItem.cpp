#include "settings/CInvalidValueItem.h"

CInvalidValueItem* CInvalidValueItem::Shared() {
  static CInvalidValueItem item;
  return &item;
}
