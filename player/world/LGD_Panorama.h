// TLcfgPanorama: the parallax background behind transparent lower tiles (and the battle's
// background layers), with its offsets in 1/32 pixel, scrolling and auto-scrolling.
#pragma once
#include <cstdint>
#include <string>

#include "player/data/FieldTable.h"
#include "player/graphics/NimbraBoard.h"
#include "player/graphics/NimbraSheet.h"

namespace qav {

class TLcfgPanorama : public TTableRecord<TLcfgPanorama> {
public:
  TLcfgPanorama() { Clear(); }
  // No chunk fields: the saved section is an empty record.
  static const TFieldTable& Fields();
  // Reading the (empty) saved record reloads the image.
  void LoadFromStream(TReadStream& s) override;

  void Configure(const std::string& name, bool use, int32_t mapHeight, int32_t mapWidth, int32_t speedY,
                 int32_t speedX, bool parallax, bool transparent, bool loopY, bool loopX, bool autoY, bool autoX,
                 bool scrollY, bool scrollX);
  // Loads the image from folder "Panorama" (or "Frame"); raises the loader's errors.
  void LoadPanorama();
  void LoadFrame(const std::string& name);

  void SetOffsetX(int64_t units);
  void SetOffsetY(int64_t units);
  void FollowX(int32_t delta);
  void FollowY(int32_t delta);
  // The offsets from the camera (1/16 pixel) on axes that neither scroll nor loop.
  void Parallax();
  void SetCamera(int32_t x, int32_t y) { cameraX_ = x, cameraY_ = y; }
  void AutoScroll();
  void DrawCell(TNimbraBoard& board, int x, int y, int shakeX, int shakeY);
  // Draws the board rectangle (x, y, width, height) exactly as DrawCell does cell by cell
  // over it: the sheet repeats the image, so one copy per piece between its edges (at most
  // four for an image as large as the board).
  void DrawArea(TNimbraBoard& board, int x, int y, int width, int height, int shakeX, int shakeY);

  int32_t OffsetX() const { return offsetX_; }
  int32_t OffsetY() const { return offsetY_; }
  int32_t ImageWidth() const { return width_; }
  int32_t ImageHeight() const { return height_; }
  TNimbraSheet& Sheet() { return sheet_; }

  std::string name;
  bool use = false;
  bool scrollX = false, scrollY = false;
  bool autoX = false, autoY = false;
  int32_t speedX = 0, speedY = 0;
  bool loopX = false, loopY = false;
  int32_t mapWidth = 0, mapHeight = 0;
  bool parallax = false;

private:
  void Load(const std::string& folder, const std::string& file);

  int32_t width_ = 0, height_ = 0;
  int32_t offsetX_ = 0, offsetY_ = 0;
  int32_t cameraX_ = 0, cameraY_ = 0;
  TNimbraSheet sheet_;
};

}  // namespace qav
