// The ShadowScreen's code point plane: what the video code point plane
// (platform/bios.h) is to hold after the next FlushScreen, one value per cell.
// While nothing beyond code page 437 is drawn it holds no code point, and the
// cell writers that clear it pay one test for that.
#pragma once

#include <cstdint>
#include <vector>

void ResizeShadowPlane(std::size_t cells); // all cells 0
// A writer put bytes into count cells from cell on: their code points go.
void ClearShadowPlane(std::size_t cell, std::size_t count);
void SetShadowPlaneCell(std::size_t cell, std::uint32_t value);
std::uint32_t ShadowPlaneCell(std::size_t cell);
// All values, cell (x, y) at y * columns + x, for readers of whole rows.
const std::uint32_t* ShadowPlaneCells();
// Gives the video plane the shadow's values when either holds a code point.
void FlushShadowPlane();
// A copy for a saved screen (empty when it holds no code point), and putting
// such a copy back.
std::vector<std::uint32_t> SaveShadowPlane();
void RestoreShadowPlane(const std::vector<std::uint32_t>& saved);
// The same for the video plane, around the DOS screen.
std::vector<std::uint32_t> SaveVideoPlane();
void RestoreVideoPlane(const std::vector<std::uint32_t>& saved);
