// The emulated machine as a whole: reset, save and load. Each area of the
// platform registers itself here; tests reset the machine between cases and
// zoltctl saves it between runs.
#pragma once
#include <filesystem>
#include <functional>
#include <string>

namespace emu {

struct Area {
  std::string name;
  // Lower ranks reset and load first; saving runs in the same order.
  int rank = 0;
  std::function<void()> reset;
  std::function<void(const std::filesystem::path& dir)> save;
  std::function<void(const std::filesystem::path& dir)> load;
};

// Areas register at static initialization of the platform library or of a
// plug-in library (the notebook).
void RegisterArea(Area area);

// Returns the machine to its empty state: no keys, objects, files, modules or
// components beyond what each area starts with.
void ResetMachine();

// Saves every area into dir (created when missing).
void SaveMachine(const std::filesystem::path& dir);
// Resets the machine, then loads every area from dir.
void LoadMachine(const std::filesystem::path& dir);

// Where the emulated drive C: lives on the Linux side. Reset keeps it but empties it.
// By default a private temporary folder of this process.
std::filesystem::path DriveRoot();
void SetDriveRoot(const std::filesystem::path& root);

}  // namespace emu
