/*
 * Forwards a request over a new client for each call, so concurrent calls share no connection.
 */
#include "support/relay.h"

#include <httplib.h>

ScriptedServer::Reply test::Relay(const ScriptedServer::Request& request, const std::string& url) {
    httplib::Client client(url);
    client.set_read_timeout(std::chrono::minutes(1));
    httplib::Headers headers;
    // The key is looked up in lower case.
    if (request.Headers.contains("sessionid")) headers.emplace("SESSIONID", request.Headers.at("sessionid"));

    const httplib::Result result = request.Method == "POST"
                                       ? client.Post(request.Path, headers, request.Body, "application/json")
                                       : client.Get(request.Path, headers);
    // Only a missing reply becomes a cut; an HTTP error status is passed on as it came.
    if (!result) return {.Failure = ScriptedServer::Fault::Cut};
    return {result->body, result->status, {{"Date", result->get_header_value("Date")}}};
}
