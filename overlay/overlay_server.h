#pragma once
// The live overlay: a small read-only HTTP and WebSocket server that hands the
// live state to browsers and video-mixer browser sources. Runs on the GUI
// thread; nothing it does waits on a client.
#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTcpServer>
#include <QWebSocketServer>

#include <cstdint>

#include "overlay/http_request.h"
#include "overlay/live_state.h"

class QTcpSocket;
class QTimer;
class QWebSocket;

struct OverlayLimits {
  int maxViewers = 200;      // WebSocket viewers, counting those still in their handshake
  int maxRequests = 200;     // other open connections, counting waiting polls
  int maxRequestsPerAddress = 50;  // of those, from one address; of the viewers too
  qint64 slowViewerBytes = 1 << 20;  // a viewer with more unsent bytes than this is dropped
  int viewerSendBuffer = 64 * 1024;  // the system's send buffer of a viewer's socket
  int headTimeoutMs = 10000;  // to send a request head, and to take an answer
  int longPollMs = 25000;     // a poll for a newer state waits at most this long
  HttpLimits http;
};

class OverlayServer : public QObject {
  Q_OBJECT

 public:
  explicit OverlayServer(OverlayLimits limits = {}, QObject* parent = nullptr);
  ~OverlayServer() override;

  // False, with the reason in *error, when the address and port cannot be
  // listened on. Port 0 takes a free port.
  bool Listen(const QString& address, quint16 port, QString* error);
  void Close();
  bool Listening() const { return tcp_.isListening(); }
  quint16 Port() const { return tcp_.serverPort(); }
  // The address a viewer on the network types (the listen address, or the
  // first network address of this computer when listening on all of them).
  QString BaseAddress() const;

  // A new live state: the sequence moves on and every viewer receives it.
  void Publish(const LiveState& state);
  std::uint64_t Sequence() const { return sequence_; }
  const QByteArray& Document() const { return document_; }
  int ViewerCount() const { return static_cast<int>(viewers_.size()); }
  // Open connections other than viewers, and of those the polls held.
  int RequestCount() const { return static_cast<int>(requests_.size()); }
  int WaitingCount() const;

 signals:
  void viewersChanged(int count);

 private:
  struct Request {
    QTimer* timer = nullptr;
    bool waiting = false;  // a poll held until a newer state
    bool headRead = false;
    QHostAddress peer;
    std::uint64_t order = 0;  // accepted as the n-th; the oldest goes first
    qint64 received = 0;      // bytes read, its head included
  };

  void Accept();
  bool MakeRoom(const QHostAddress& from);
  void Readable(QTcpSocket* socket);
  void Trailing(QTcpSocket* socket);
  void Route(QTcpSocket* socket, const HttpRequest& request, qsizetype headSize);
  void Upgrade(QTcpSocket* socket);
  void ViewerJoined();
  int ViewersFrom(const QHostAddress& from) const;
  void SendNewest(QWebSocket* viewer);
  bool AnswerEarly(const QHostAddress& from, const QHash<QHostAddress, int>& held);
  void Respond(QTcpSocket* socket, int status, const QByteArray& type, const QByteArray& body,
               const QByteArray& extraHeaders = {});
  void Forget(QTcpSocket* socket);

  OverlayLimits limits_;
  QTcpServer tcp_;
  QWebSocketServer ws_;
  QHash<QTcpSocket*, Request> requests_;
  // Sockets handed to the WebSocket server, until their handshake is over.
  QSet<QTcpSocket*> handshaking_;
  QList<QWebSocket*> viewers_;
  // Viewers still taking an earlier state: each gets the newest one once it
  // has taken that, never a queue of them.
  QSet<QWebSocket*> behind_;
  std::uint64_t sequence_ = 0;
  std::uint64_t accepted_ = 0;
  QByteArray document_;
  QString documentText_;  // the same, as the viewers' text frames take it
};
