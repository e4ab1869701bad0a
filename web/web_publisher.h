#pragma once
// The publishing service as builders and commands see it: they hand it
// files and go on at once. It keeps, per remote name, only the newest
// request waiting, sends them in order, keeps them over a lost link and
// ends each one in the Upload Log as sent, replaced or failed with its
// reason. Nothing the hall sees ever waits for it.
#include <cstddef>
#include <functional>
#include <string>

struct PublishRequest {
  enum Kind { Put, Delete };
  Kind kind = Put;
  std::string localPath;  // Put: the file as it is when its turn comes
  std::string remoteName;
  bool append = false;
  // With the Flash site: "" where the session stands, "x" the keep-alive,
  // "/" the current event's live folder, else a folder below the sport's
  // Generic folder ("xml", "live/f_tr_sen"). Ignored for the HTML site.
  std::string folder;
  // Called once with the request's outcome (not for a replaced one).
  std::function<void(bool sent, const std::string& reason)> done;
};

class WebPublisher {
 public:
  virtual ~WebPublisher() = default;
  // Posting is on and the service takes requests (the link may be down:
  // they wait for the next login).
  virtual bool Accepting() const = 0;
  virtual bool Connected() const = 0;
  // Never blocks; ignored while posting is off.
  virtual void Publish(PublishRequest request) = 0;
  // Requests waiting, not counting the one being sent.
  virtual std::size_t Queued() const = 0;
  // Nothing waiting and nothing being sent.
  virtual bool Idle() const = 0;
};
