// The end of every motor-simulation run: the coordinate system and `maxcop` back, the model
// saved at the start restored and drawn again.
#pragma once

namespace quelm::calc {

class MotorSimScope {
 public:
  MotorSimScope();
  ~MotorSimScope();
  MotorSimScope(const MotorSimScope&) = delete;
  MotorSimScope& operator=(const MotorSimScope&) = delete;
  // The coordinate system of the model as it was at the start.
  void model_coords() const;
  [[nodiscard]] int coords() const { return coord_; }

 private:
  int coord_;
};

}  // namespace quelm::calc
