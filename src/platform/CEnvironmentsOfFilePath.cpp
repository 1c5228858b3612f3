#include "platform/CEnvironmentsOfFilePath.h"

#include "platform/CRegistryOfVista.h"
#include "platform/GrantUsersAccess.h"

namespace {

constexpr WCHAR kProductFolder[] = u"Tavrin\\Zolt";

// The product's folder under a shell folder; "" when the shell folder is unknown.
CString ProductFolderUnder(int csidl) {
  WCHAR base[MAX_PATH] = {};
  if (!SHGetSpecialFolderPathW(nullptr, base, csidl, FALSE)) return CString();
  CString folder;
  folder.Format(u"%s\\%s", base, kProductFolder);
  return folder;
}

// A folder this process creates lets the Users group's access pass on to its
// contents; one that exists already is left as it is.
void CreateWhenMissing(const CString& folder) {
  if (!PathFileExistsW(folder) && SHCreateDirectory(nullptr, folder) == ERROR_SUCCESS) GrantUsersAccess(folder);
}

}  // namespace

CEnvironmentsOfFilePath& CEnvironmentsOfFilePath::GetInstance() {
  static CEnvironmentsOfFilePath instance;
  return instance;
}

CEnvironmentsOfFilePath::CEnvironmentsOfFilePath() {
  ReadInstallDir();
  PrepareUserDir();
  PrepareOutputDir();
}

CEnvironmentsOfFilePath::~CEnvironmentsOfFilePath() = default;

void CEnvironmentsOfFilePath::ReadInstallDir() { m_installDir = CRegistryOfVista::GetInstance().GetInstallPath(); }

void CEnvironmentsOfFilePath::PrepareUserDir() {
  m_localAppDataDir = ProductFolderUnder(CSIDL_LOCAL_APPDATA);
  if (!m_localAppDataDir.IsEmpty()) CreateWhenMissing(m_localAppDataDir);
}

void CEnvironmentsOfFilePath::PrepareOutputDir() {
  m_outputDir = ProductFolderUnder(CSIDL_COMMON_APPDATA);
  if (m_outputDir.IsEmpty()) m_outputDir = CRegistryOfVista::GetInstance().ReadPathText(u"OutputPath");
  if (!m_outputDir.IsEmpty()) CreateWhenMissing(m_outputDir);
}
