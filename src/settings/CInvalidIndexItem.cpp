#include "settings/CInvalidIndexItem.h"

CInvalidIndexItem* CInvalidIndexItem::Shared() {
  static CInvalidIndexItem item;
  return &item;
}
