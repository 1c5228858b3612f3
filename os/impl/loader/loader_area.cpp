/*
 * Static initialisation registers the loader area, whose reset restores the module table and then
 * calls ResetResourceHandle.
 */
#include "emu/machine.h"
#include "loader/module_table.h"
#include "loader/resource_handle.h"

namespace {

const bool registered = [] {
  emu::RegisterArea({.name = "loader", .rank = 30, .reset = [] {
                       emu::loader_impl::ModuleTable::Instance().Reset();
                       emu::loader_impl::ResetResourceHandle();
                     }});
  return true;
}();

}  // namespace
