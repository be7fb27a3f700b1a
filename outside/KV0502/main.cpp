// KV0502: the order review between the order calculation and the printed order.
#include "outside/KV0502/order_review.h"

int main() {
  kv::OrderReview review;
  return kv::runProgram({"KV0502", "1.0:001"}, review);
}
