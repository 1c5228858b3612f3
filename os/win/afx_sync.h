#pragma once
// Placeholder: this area is being built.
